// The tutorial's step machine: what each step shows and hides, the steps that pass in the frame
// they are reached, the purchase and the view switch that move it on, and a restart that
// resumes at the saved step.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agents/ai.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/camera.h"
#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "core/scene/virtual_camera.h"
#include "economy/buy_slot.h"
#include "economy/game_data.h"
#include "kitchen/build_controller.h"
#include "onboarding/cam_controller.h"
#include "onboarding/tutorial.h"
#include "service/table_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A board cell as the tutorial sees it: a component with a level.
class Cell final : public engine::Component {
 public:
  int level = 0;
  // The tutorial cannot know this local type and holds it as a plain component, so the level
  // reaches it only as the field of this name.
  void Visit(engine::FieldVisitor& v) override {
    Component::Visit(v);
    v.Field("level", level);
  }
};

// A scene with the tutorial, its hint groups, the two views and the pieces whose state it
// watches, over a store that outlives it (a restart is a new Lesson over the same store).
struct Lesson {
  engine::Scene scene{"tutorial", 2};
  game::Tutorial* tutorial;
  game::CamController* cc;
  engine::VirtualCamera* kit;
  engine::VirtualCamera* res;
  Cell* cell;
  game::BuildController* station;
  game::TableManager* dispatcher;
  engine::GameObject* chefBody;  // a staff member's, inactive: only a reference for the lists

  // The step given here is the one the scene itself carries; a step saved in the store takes its
  // place, as the restart tests show.
  explicit Lesson(engine::SaveStore& store, int sceneStep = 0) {
    scene.MakeCurrent();
    engine::UseSaveStore(scene, store);
    scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    kit = &scene.CreateObject("Kitchen View").AddComponent<engine::VirtualCamera>();
    res = &scene.CreateObject("Restaurant View").AddComponent<engine::VirtualCamera>();
    // The higher priority makes the kitchen the view that a new game starts in.
    kit->priority = 10;
    res->priority = 1;
    cc = &scene.CreateObject("Views").AddComponent<game::CamController>();
    cc->kitCam = kit;
    cc->resCam = res;
    auto& t = scene.CreateObject("Tutorial");
    tutorial = &t.AddComponent<game::Tutorial>();
    tutorial->tutorialCount = sceneStep;
    cc->tut = tutorial;
    tutorial->_cc = cc;
    for (const char* name : {"set1", "set2", "set4", "set7"}) Group(name).push_back(Hint(name));
    tutorial->set5 = Hint("set5");
    tutorial->set6 = Hint("set6");
    tutorial->set8 = Hint("set8");
    tutorial->set10 = Hint("set10");
    // This hint and the kitchen panel start shown, because the tests check that the tutorial hides
    // them.
    tutorial->hend1 = Hint("hend1", true);
    tutorial->hend2 = Hint("hend2");
    tutorial->merge1 = Hint("merge1");
    tutorial->merge2 = Hint("merge2");
    tutorial->merge3 = Hint("merge3");
    tutorial->resPanel = Hint("resPanel");
    tutorial->kitPAnel = Hint("kitPAnel", true);
    cell = &scene.CreateObject("Cell").AddComponent<Cell>();
    tutorial->slot1 = cell;
    station = &scene.CreateObject("Fry Station").AddComponent<game::BuildController>();
    // The station and the dispatcher stay inactive: the tests fill their staff lists by hand to
    // play the part of idle staff.
    station->gameObject().SetActive(false);
    tutorial->bc = station;
    auto& manager = scene.CreateObject("TableManager");
    manager.SetActive(false);
    dispatcher = &manager.AddComponent<game::TableManager>();
    chefBody = &scene.CreateObject("Staff");
    chefBody->SetActive(false);
    chefBody->AddComponent<game::AI>();
    // Started last, when every reference the tutorial watches is in place.
    scene.Start();
  }
  std::vector<engine::Ref<engine::GameObject>>& Group(const std::string& name) {
    if (name == "set1") return tutorial->set1;
    if (name == "set2") return tutorial->set2;
    if (name == "set4") return tutorial->set4;
    // Takes any other name too, so a new group needs its own line above.
    return tutorial->set7;
  }
  engine::GameObject* Hint(const char* name, bool shown = false) {
    auto& o = scene.CreateObject(name);
    o.SetActive(shown);
    return &o;
  }
  // Relies on Find passing over inactive objects: a hidden hint and a missing one both give false.
  bool Shown(const char* name) const { return scene.Find(name) != nullptr; }
  void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
  }
  int step() const { return tutorial->tutorialCount; }
};

class TutorialSteps : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so saved steps do not leak from one
  // test to the next; Lessons within a test share the store.
  engine::SaveStore store;
};

// Meets one condition at a time and runs a single frame after it, so each check shows exactly how
// far that condition carries the tutorial.
TEST_F(TutorialSteps, AFreshInstallPlaysThroughEveryStep) {
  Lesson l(store);
  l.Run();
  EXPECT_EQ(l.step(), 0);
  EXPECT_TRUE(l.Shown("set1"));
  ASSERT_TRUE(l.tutorial->Watching());

  // The purchase ends step 0; nothing holds steps 1 and 2, and step 3 waits for both merge signs.
  l.tutorial->StationBought();  // what a purchase does
  l.Run();
  EXPECT_EQ(l.step(), 3) << "steps 1 to 3 pass in one frame";
  EXPECT_FALSE(l.Shown("set1"));
  EXPECT_TRUE(l.Shown("set2"));

  l.tutorial->merge1.Get()->SetActive(true);
  l.Run();
  EXPECT_EQ(l.step(), 3) << "one of the two merge signs is not enough";
  l.tutorial->merge2.Get()->SetActive(true);
  l.Run();
  EXPECT_EQ(l.step(), 5) << "steps 4 and 5 follow in the same frame";
  EXPECT_FALSE(l.Shown("set2"));
  EXPECT_TRUE(l.Shown("set4"));

  // Any merge on the board is reduced to this: the watched cell has a level above zero.
  l.cell->level = 1;
  l.Run();
  EXPECT_EQ(l.step(), 6);
  EXPECT_TRUE(l.Shown("set5"));
  EXPECT_FALSE(l.Shown("hend1"));
  EXPECT_TRUE(l.Shown("hend2"));

  // The tutorial locks the chef it finds in the scene, while the station's list decides that the
  // step is over; here these are two different objects.
  auto& chef = l.scene.CreateObject("Chef(Clone)");
  auto& collider = chef.AddComponent<engine::CapsuleCollider>();
  l.station->myStaff.push_back(l.chefBody->GetComponent<game::AI>());
  l.Run();
  EXPECT_EQ(l.step(), 7) << "a chef idle at the station";
  EXPECT_FALSE(l.Shown("set4"));
  EXPECT_TRUE(l.Shown("set6")) << "in the same frame";
  EXPECT_FALSE(collider.enabled()) << "the first chef cannot be picked up until the view switch";

  l.cc->ChangeRes();
  // The switch itself moves step 7 to 8, before any frame; the next frame goes on to 9 and lifts
  // the lock.
  EXPECT_EQ(l.step(), 8);
  l.Run();
  EXPECT_EQ(l.step(), 9);
  EXPECT_FALSE(l.Shown("set6"));
  EXPECT_TRUE(l.Shown("set7"));
  EXPECT_TRUE(collider.enabled());

  // The second purchase ends step 9, and step 10 passes in the same frame, leaving 11 to wait for
  // its merge sign.
  l.tutorial->StationBought();
  l.Run();
  EXPECT_EQ(l.step(), 11);
  EXPECT_FALSE(l.Shown("set7"));
  EXPECT_TRUE(l.Shown("set8"));
  l.tutorial->merge3.Get()->SetActive(true);
  l.Run();
  EXPECT_EQ(l.step(), 12);
  EXPECT_FALSE(l.Shown("set8"));
  EXPECT_TRUE(l.Shown("set10"));
  l.Run(3);
  EXPECT_TRUE(l.tutorial->gameObject().activeSelf()) << "waits for a free waiter";

  // A waiter in the dispatcher's list is free for work, which ends the last step.
  l.dispatcher->waiter.push_back(l.chefBody->GetComponent<game::AI>());
  l.Run();
  EXPECT_FALSE(l.Shown("set10"));
  EXPECT_FALSE(l.tutorial->gameObject().activeSelf());
  EXPECT_FALSE(l.tutorial->Watching()) << "purchases no longer count";
  // The end is saved as 12; no higher step is written.
  EXPECT_EQ(store.GetInt("Tutoll"), 12);
}

TEST_F(TutorialSteps, TheLastStepEndsWithAWaiterPlacedThoughNeverFree) {
  store.SetInt("Tutoll", 12);
  Lesson l(store);
  l.Run(3);
  EXPECT_TRUE(l.tutorial->gameObject().activeSelf()) << "no waiter yet";
  auto& body = l.scene.CreateObject("Waiter(Clone)");
  auto& waiter = body.AddComponent<game::AI>();
  // A waiter alone does not end the step: it also needs a station, which it lacks while it is
  // carried.
  waiter.isWaiter = true;
  l.Run(3);
  EXPECT_TRUE(l.tutorial->gameObject().activeSelf()) << "carried, not placed";
  waiter.myBuild = l.station;  // placed, and busy with a job from the first frame on
  l.Run();
  // Shows that the end came from the placed waiter and not from the list of free ones.
  EXPECT_TRUE(l.dispatcher->waiter.empty());
  EXPECT_FALSE(l.tutorial->gameObject().activeSelf());
}

// A purchase at the last step, or a save from a game that counted steps past it, leaves the
// tutorial at its last step, which a waiter at work still ends.
TEST_F(TutorialSteps, NoPurchaseOrSavedStepTakesTheTutorialPastItsLastStep) {
  // A saved 12 is the last step itself; 15 lies past it and is brought back to 12.
  for (const int saved : {12, 15}) {
    SCOPED_TRACE(saved);
    store.SetInt("Tutoll", saved);
    Lesson l(store);
    l.Run(2);
    // At step 12 a purchase must not add to the count, or the step would no longer match the one
    // that a waiter ends.
    l.tutorial->StationBought();
    l.Run(2);
    EXPECT_EQ(l.step(), 12);
    EXPECT_TRUE(l.tutorial->gameObject().activeSelf());
    l.dispatcher->waiter.push_back(l.chefBody->GetComponent<game::AI>());
    l.Run(2);
    EXPECT_FALSE(l.tutorial->gameObject().activeSelf()) << "a waiter at work ends it";
    EXPECT_EQ(store.GetInt("Tutoll"), 12);
  }
}

TEST_F(TutorialSteps, TheLastStepsPassingInOneFrameSaveTheEnd) {
  store.SetInt("Tutoll", 11);
  Lesson l(store);
  // Both conditions are met before the first frame, so steps 11 and 12 pass together and the
  // tutorial switches itself off in that frame; the step must be saved all the same.
  l.dispatcher->waiter.push_back(l.chefBody->GetComponent<game::AI>());  // a waiter is free already
  l.tutorial->merge3.Get()->SetActive(true);
  l.Run();
  EXPECT_FALSE(l.tutorial->gameObject().activeSelf()) << "steps 11 and 12 passed in the frame";
  EXPECT_EQ(store.GetInt("Tutoll"), 12) << "a restart must not resume at step 11";
}

TEST_F(TutorialSteps, ARestartResumesAtTheSavedStepAndItsView) {
  struct Case {
    int saved;
    bool restaurant;
  };
  // Step 5 belongs to the kitchen and step 9 comes after the switch, so the restart has to choose
  // the view as well as the hints.
  for (const Case c : {Case{5, false}, Case{9, true}}) {
    SCOPED_TRACE(c.saved);
    store.SetInt("Tutoll", c.saved);
    Lesson l(store);
    l.Run(2);
    EXPECT_EQ(l.step(), c.saved);
    EXPECT_EQ(l.cc->RestaurantSelected(), c.restaurant);
    EXPECT_EQ(l.Shown("resPanel"), c.restaurant);
    EXPECT_EQ(l.Shown("kitPAnel"), !c.restaurant);
    EXPECT_TRUE(l.Shown(c.saved == 5 ? "set4" : "set7"));
  }
}

TEST_F(TutorialSteps, APurchaseDuringTheTutorialNeedsTheFeeAndMovesItOn) {
  struct Case {
    float price;
    bool buys;
  };
  // The purchase needs the price and a fee of 10 out of 20 gems: 11 and 10 make 21, one too many,
  // while 10 and 10 make exactly 20 and leave zero.
  for (const Case c : {Case{11.0f, false}, Case{10.0f, true}}) {
    SCOPED_TRACE(c.price);
    // A store for each case, so that neither gems nor steps carry over.
    engine::SaveStore fresh;
    Lesson l(fresh);
    auto& wallet = l.scene.CreateObject("Wallet").AddComponent<game::GameData>();
    auto& slot = l.scene.CreateObject("Burger Slot").AddComponent<game::BuySlot>();
    slot.cost = c.price;
    slot.key = "burger";
    slot.obje = l.Hint("Burger Station");
    slot.buyPanel = l.Hint("Burger Panel");
    l.Run();
    ASSERT_EQ(wallet.totalGem, 20.0f);
    slot.Sellected();
    slot.Sellected();
    l.Run();
    EXPECT_EQ(l.Shown("Burger Station"), c.buys);
    EXPECT_EQ(wallet.totalGem, c.buys ? 0.0f : 20.0f) << "the price and 10 gems, never below zero";
    // The purchase takes step 0 through to 3 as in a full run; a refused one leaves it at 0.
    EXPECT_EQ(l.step(), c.buys ? 3 : 0);
  }
}

TEST_F(TutorialSteps, AStepOf12InTheSceneHidesTheTutorialAtOnce) {
  // Unlike a saved 12, which waits for a waiter, a 12 set in the scene with an empty store ends
  // the tutorial without one.
  Lesson l(store, 12);
  l.Run();
  EXPECT_FALSE(l.tutorial->gameObject().activeSelf());
  EXPECT_FALSE(l.tutorial->Watching());
}

}  // namespace

#include <filesystem>

#include "core/content/scene_loader.h"
#include "game_components.h"

namespace {

// The shipped chef, placed while step 7 shows, cannot be picked up until the switch to the
// restaurant view: whatever kind of collider its template gives it.
TEST_F(TutorialSteps, TheShippedChefIsLockedFromStep7ToTheViewSwitch) {
  game::RegisterGameComponents();
  // Saved before the scene starts, so that the tutorial resumes at the step that locks the chef.
  store.SetInt("Tutoll", 7);
  engine::Scene scene("restaurant", 1);
  scene.MakeCurrent();
  engine::UseSaveStore(scene, store);
  engine::LoadSceneFile(scene, std::filesystem::path(CONTENT_DIR) / "scenes" / "restaurant.json",
                        CONTENT_DIR);
  scene.Start();
  const engine::GameObject* chefTemplate = nullptr;
  // The chef exists in the shipped scene as a template, so it is looked up by that flag and then
  // instantiated, as a placed chef would be.
  for (const auto& o : scene.objects())
    if (o->isTemplate() && o->name() == "Chef") chefTemplate = o.get();
  ASSERT_NE(chefTemplate, nullptr);
  engine::GameObject& chef = scene.Instantiate(*chefTemplate);
  engine::Collider* collider = chef.GetComponent<engine::Collider>();
  ASSERT_NE(collider, nullptr);
  scene.Frame(kFrame);
  game::Tutorial* tutorial = game::Tutorial::instance.Get();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->tutorialCount, 7);
  EXPECT_FALSE(collider->enabled()) << "the first chef is locked";

  scene.Find("Views")->GetComponent<game::CamController>()->ChangeRes();
  scene.Frame(kFrame);
  // The switch gives 8 and the frame 9; at least, because further steps may pass in the same frame
  // if their conditions are already met.
  EXPECT_GE(tutorial->tutorialCount, 9);
  EXPECT_TRUE(collider->enabled()) << "the view switch lifts the lock";
}

}  // namespace
