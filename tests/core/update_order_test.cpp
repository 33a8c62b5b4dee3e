// The frame's Update order: behaviours that are switched off leave the loop and come back at
// their old place; a behaviour switched on or off during the loop runs in this frame exactly
// when the loop has not yet passed its place; a sleeping behaviour costs nothing until woken.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/scene/scene.h"
#include "core/scene/wake_list.h"
#include "recorder.h"

using engine::GameObject;
using engine::Scene;
using test::Calls;
using test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Runs a piece of code in its Update, then records the call.
class Actor : public engine::Behaviour {
 public:
  std::function<void()> act;

 protected:
  void Update() override {
    if (act) act();
    Calls().push_back("act.Update");
  }
};

// Records its Update, then sleeps on its list while `sleepy`.
class Sleeper : public engine::Behaviour {
 public:
  engine::WakeList* list = nullptr;
  bool sleepy = true;

 protected:
  void Update() override {
    Calls().push_back("s.Update");
    if (sleepy && list) SleepUntil(*list);
  }
};

// One object per label, each with a Recorder of that label, in creation order.
std::vector<Recorder*> Make(Scene& scene, const std::vector<std::string>& labels) {
  std::vector<Recorder*> made;
  for (const std::string& label : labels)
    made.push_back(&scene.CreateObject(label).AddComponent<Recorder>(label));
  return made;
}

// The Update calls of one frame.
std::vector<std::string> Frame(Scene& scene) {
  Calls().clear();
  scene.Frame(kStep);
  std::vector<std::string> updates;
  for (const std::string& call : Calls())
    if (call.ends_with(".Update")) updates.push_back(call);
  return updates;
}

class UpdateOrderTest : public ::testing::Test {
 protected:
  void SetUp() override { Calls().clear(); }
  std::vector<Recorder*> Make(const std::vector<std::string>& labels) {
    return ::Make(scene, labels);
  }
  std::vector<std::string> Frame() { return ::Frame(scene); }

  Scene scene;
};

TEST_F(UpdateOrderTest, BehavioursSwitchedOffAndOnAgainKeepTheirPlaceInTheOrder) {
  auto r = Make({"a", "b", "c", "d", "e"});
  scene.Start();
  Frame();
  r[1]->gameObject().SetActive(false);
  r[3]->enabled(false);
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "c.Update", "e.Update"));
  // Back in the opposite order of leaving, and a new one made after them.
  r[3]->enabled(true);
  r[1]->gameObject().SetActive(true);
  scene.CreateObject("f").AddComponent<Recorder>("f");
  EXPECT_THAT(Frame(),
              ElementsAre("a.Update", "b.Update", "c.Update", "d.Update", "e.Update", "f.Update"));
  // A destroyed one leaves for good; the others keep their order.
  scene.Destroy(r[2]->gameObject());
  r[0]->gameObject().SetActive(false);
  r[0]->gameObject().SetActive(true);
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "b.Update", "d.Update", "e.Update", "f.Update"));
}

TEST_F(UpdateOrderTest, ASwitchDuringTheLoopCountsOnlyForPlacesTheLoopHasNotPassed) {
  struct Case {
    const char* what;
    std::function<void(std::vector<Recorder*>&)> act;  // run by the Actor between b and c
    std::vector<std::string> thisFrame;
  };
  const std::vector<Case> cases = {
      {"an earlier one and a later one switched on: only the later runs now",
       [](auto& r) {
         r[0]->enabled(true);
         r[3]->gameObject().SetActive(true);
       },
       {"b.Update", "act.Update", "c.Update", "d.Update"}},
      {"a later one switched off: it does not run",
       [](auto& r) { r[2]->enabled(false); },
       {"b.Update", "act.Update"}},
      {"an earlier one switched off and on again: it ran already",
       [](auto& r) {
         r[1]->enabled(false);
         r[1]->enabled(true);
       },
       {"b.Update", "act.Update", "c.Update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene own;
    auto r = ::Make(own, {"a", "b"});
    Actor& actor = own.CreateObject("actor").AddComponent<Actor>();
    auto later = ::Make(own, {"c", "d"});
    r.insert(r.end(), later.begin(), later.end());
    own.Start();
    ::Frame(own);  // everyone started
    r[0]->enabled(false);
    r[3]->gameObject().SetActive(false);
    actor.act = [&] {
      c.act(r);
      actor.act = nullptr;
    };
    EXPECT_THAT(::Frame(own), ::testing::ElementsAreArray(c.thisFrame));
    r[0]->enabled(true);
    r[2]->enabled(true);
    r[3]->gameObject().SetActive(true);
    EXPECT_THAT(::Frame(own),
                ElementsAre("a.Update", "b.Update", "act.Update", "c.Update", "d.Update"));
  }
}

TEST_F(UpdateOrderTest, ABehaviourThatSwitchesItselfOffDoesNotMakeTheLoopSkipTheNextOne) {
  auto first = Make({"a"});
  Actor& actor = scene.CreateObject("actor").AddComponent<Actor>();
  auto r = Make({"b"});
  actor.act = [&] { actor.gameObject().SetActive(false); };
  scene.Start();
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "act.Update", "b.Update"));
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "b.Update"));
}

TEST_F(UpdateOrderTest, ASleepingBehaviourRunsAgainAtItsPlaceOnceWoken) {
  engine::WakeList list;
  auto a = Make({"a"});
  Actor& actor = scene.CreateObject("actor").AddComponent<Actor>();
  Sleeper& sleeper = scene.CreateObject("s").AddComponent<Sleeper>();
  auto z = Make({"z"});
  sleeper.list = &list;
  scene.Start();
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "act.Update", "s.Update", "z.Update"));
  EXPECT_TRUE(sleeper.asleep());
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "act.Update", "z.Update"));

  // Woken before its place in the loop: it runs in this frame (and sleeps again).
  actor.act = [&] { list.WakeAll(); };
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "act.Update", "s.Update", "z.Update"));
  actor.act = nullptr;
  // Woken after its place: from the next frame on.
  z[0]->gameObject().AddComponent<Actor>().act = [&] { list.WakeAll(); };
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "act.Update", "z.Update", "act.Update"));
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "act.Update", "s.Update", "z.Update", "act.Update"));
  z[0]->gameObject().SetActive(false);
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "act.Update", "s.Update"));
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "act.Update"));

  // Switched off and on while asleep: it wakes.
  sleeper.enabled(false);
  sleeper.enabled(true);
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "act.Update", "s.Update"));

  // Destroyed while asleep: waking the list finds nobody.
  scene.Destroy(sleeper.gameObject());
  Frame();
  list.WakeAll();
  EXPECT_THAT(Frame(), ElementsAre("a.Update", "act.Update"));
  EXPECT_TRUE(list.empty());
}

TEST_F(UpdateOrderTest, TheScenesListsWakeOnAKeyDownAndOnANewScreenSize) {
  Sleeper& keys = scene.CreateObject("keys").AddComponent<Sleeper>();
  Sleeper& screen = scene.CreateObject("screen").AddComponent<Sleeper>();
  keys.list = &scene.keyDownWake();
  screen.list = &scene.screenSizeWake();
  scene.Start();
  Frame();
  EXPECT_THAT(Frame(), IsEmpty());
  scene.device().QueueKeyDown("t");
  EXPECT_THAT(Frame(), ElementsAre("s.Update"));
  scene.device().SetScreenSize(scene.device().screenWidth(), scene.device().screenHeight());
  EXPECT_THAT(Frame(), IsEmpty());  // the same size again is no change
  scene.device().SetScreenSize(800, 600);
  EXPECT_THAT(Frame(), ElementsAre("s.Update"));
  EXPECT_TRUE(keys.asleep());
  EXPECT_TRUE(screen.asleep());
}

}  // namespace
