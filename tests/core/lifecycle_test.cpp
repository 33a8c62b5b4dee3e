/*
 * Runs small scenes and checks in which order the engine calls Awake, OnEnable, Start, Update,
 * OnDisable and OnDestroy, and when creation and destruction take effect. Most components here
 * append a line to the one log behind Calls(), and a test compares that log with the expected
 * sequence. The usual course is to fill a scene, call Start, which wakes the objects, then call
 * Frame, which runs the pending Starts and the Updates. Tests clear the log between these steps so
 * that a comparison covers one step alone.
 */
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "recorder.h"

using engine::GameObject;
using engine::Scene;
using test::Calls;
using test::Recorder;
using ::testing::ElementsAre;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class LifecycleTest : public ::testing::Test {
 protected:
  // The log outlives a test, so it must be emptied before each one. Recorder is registered because
  // Instantiate copies components by their registered type.
  void SetUp() override {
    Calls().clear();
    engine::ComponentRegistry::Get().Register<Recorder>("Recorder");
  }
};

// Awake of b looks at a: every creation step across a loaded scene comes before any Start.
class Peer : public engine::Behaviour {
 public:
  engine::Ref<Recorder> other;

 protected:
  void Awake() override { Calls().push_back("peer.Awake"); }
  void Start() override { Calls().push_back("peer.Start"); }
};

TEST_F(LifecycleTest, SceneLoadRunsEveryCreationStepBeforeAnyStartAndStartBeforeUpdate) {
  Scene scene;
  scene.CreateObject("a").AddComponent<Recorder>("a");
  scene.CreateObject("b").AddComponent<Peer>();
  GameObject& c = scene.CreateObject("c");
  c.AddComponent<Recorder>("c");
  EXPECT_TRUE(Calls().empty()) << "nothing runs while the scene is filled";

  // Objects wake in creation order, and a component's OnEnable follows its own Awake directly
  // instead of waiting for the other Awakes. Peer has no OnEnable to log.
  scene.Start();
  EXPECT_THAT(Calls(), ElementsAre("a.Awake", "a.OnEnable", "peer.Awake", "c.Awake", "c.OnEnable"));
  Calls().clear();
  // All pending Starts run first, then the Updates, so an Update can count on every object here
  // having started.
  scene.Frame(kStep);
  EXPECT_THAT(Calls(), ElementsAre("a.Start", "peer.Start", "c.Start", "a.Update", "c.Update"));
}

TEST_F(LifecycleTest, InactiveObjectStartsWhenFirstActivated) {
  Scene scene;
  GameObject& parent = scene.CreateObject("parent");
  GameObject& child = scene.CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>("child");
  // The child's own flag stays true; it is inactive only through its parent, which is what the two
  // checks below tell apart.
  parent.SetActive(false);
  scene.Start();
  scene.Frame(kStep);
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());

  // Activation wakes the child inside this call, while Start waits for the next frame.
  parent.SetActive(true);
  EXPECT_THAT(Calls(), ElementsAre("child.Awake", "child.OnEnable"));
  scene.Frame(kStep);
  EXPECT_THAT(Calls(), ElementsAre("child.Awake", "child.OnEnable", "child.Start", "child.Update"));

  Calls().clear();
  parent.SetActive(false);
  parent.SetActive(true);
  scene.Frame(kStep);
  EXPECT_THAT(Calls(), ElementsAre("child.OnDisable", "child.OnEnable", "child.Update"))
      << "Awake and Start run once only";
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
  Scene scene;
  auto& r = scene.CreateObject("o").AddComponent<Recorder>("r");
  // Only the component is off; its object is active. That is enough for Awake, but OnEnable, Start
  // and Update wait until the component is enabled.
  r.enabled(false);
  scene.Start();
  scene.Frame(kStep);
  EXPECT_THAT(Calls(), ElementsAre("r.Awake"));
  r.enabled(true);
  scene.Frame(kStep);
  EXPECT_THAT(Calls(), ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update"));
}

// Instantiates a copy of its template in its first Update.
class Spawner : public engine::Behaviour {
 public:
  engine::Ref<GameObject> prefab;
  engine::Ref<GameObject> spawned;

 protected:
  void Update() override {
    // The Ref doubles as the flag that the copy has been made, so later frames add nothing to the
    // log.
    if (spawned) return;
    Calls().push_back("spawn");
    // glm::quat takes w first, so (1, 0, 0, 0) is no rotation. The log lines around the call show
    // that the copy wakes before Instantiate returns.
    spawned = &scene().Instantiate(*prefab, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    Calls().push_back("spawned");
  }
};

// The copy is made during the Updates, after this frame's Starts have run, so its Start and first
// Update fall in the next frame.
TEST_F(LifecycleTest, ObjectInstantiatedDuringAFrameAwakesAtOnceAndStartsNextFrame) {
  Scene scene;
  GameObject& prefab = scene.CreateTemplate("Prefab");
  prefab.AddComponent<Recorder>("copy");
  auto& spawner = scene.CreateObject("spawner").AddComponent<Spawner>();
  spawner.prefab = &prefab;
  scene.Start();
  scene.Frame(kStep);
  EXPECT_THAT(Calls(), ElementsAre("spawn", "copy.Awake", "copy.OnEnable", "spawned"));
  ASSERT_TRUE(spawner.spawned);
  EXPECT_EQ(spawner.spawned->name(), "Prefab(Clone)");
  EXPECT_EQ(spawner.spawned->transform().position(), glm::vec3(1, 2, 3));
  Calls().clear();
  scene.Frame(kStep);
  EXPECT_THAT(Calls(), ElementsAre("copy.Start", "copy.Update"));
  EXPECT_TRUE(Calls().size() == 2) << "the template itself never runs";
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  Scene scene;
  GameObject& parent = scene.CreateObject("parent");
  parent.AddComponent<Recorder>("p");
  scene.CreateObject("child", &parent.transform()).AddComponent<Recorder>("c");
  scene.Start();
  scene.Frame(kStep);
  Calls().clear();

  struct Killer : engine::Behaviour {
    engine::Ref<GameObject> victim;
    void Update() override {
      // The request only takes note of the victim while a frame runs. The Ref is empty in later
      // frames, which keeps the killer from asking again.
      if (victim) victim->scene().Destroy(*victim);
    }
  };
  // The killer was created after the victim, so the victim's Update has run in this frame.
  auto& killer = scene.CreateObject("killer").AddComponent<Killer>();
  // The victim is set after this frame, so that the frame under test holds no Start.
  scene.Frame(kStep);  // the killer starts
  killer.victim = &parent;
  Calls().clear();
  engine::Ref<GameObject> ref = &parent;
  scene.Frame(kStep);
  // The child goes with its parent. Both are disabled before either is destroyed, parent first
  // each time, so in an OnDisable the whole branch is still there.
  EXPECT_THAT(Calls(), ElementsAre("p.Update", "c.Update", "p.OnDisable", "c.OnDisable",
                                   "p.OnDestroy", "c.OnDestroy"));
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.Find("child"), nullptr);
}

}  // namespace

namespace {

// Looks for a component in its children when it wakes.
class ChildFinder : public engine::Behaviour {
 public:
  test::Recorder* found = nullptr;

 protected:
  // This works on a copy only if its children exist before its Awake runs, which is what the test
  // below relies on.
  void Awake() override { found = gameObject().GetComponentInChildren<test::Recorder>(); }
};

TEST_F(LifecycleTest, AwakeOfACopySeesTheCopiedChildren) {
  engine::ComponentRegistry::Get().Register<ChildFinder>("ChildFinder");
  Scene scene;
  GameObject& prefab = scene.CreateTemplate("Agent");
  prefab.AddComponent<ChildFinder>();
  scene.CreateObject("Model", &prefab.transform()).AddComponent<Recorder>("model");
  scene.Start();
  GameObject& copy = scene.Instantiate(prefab);
  auto* finder = copy.GetComponent<ChildFinder>();
  ASSERT_NE(finder->found, nullptr);
  // The found Recorder must sit on the copy's own child; a pointer to the template's child would
  // pass the null check too.
  EXPECT_EQ(&finder->found->gameObject(), &copy.transform().GetChild(0)->gameObject());
}

}  // namespace

namespace {

// Destroys another object when it is destroyed itself.
class Chain : public engine::Behaviour {
 public:
  engine::Ref<GameObject> next;

 protected:
  void OnDestroy() override {
    Calls().push_back("chain.OnDestroy");
    // When the whole scene goes, the other object may already have been destroyed; the Ref is then
    // empty and nothing is asked for.
    if (next) next->scene().Destroy(*next);
  }
};

TEST_F(LifecycleTest, DestructionThatAsksForMoreDestructionFinishesSafely) {
  // The two rounds differ in who starts the destruction: a call that sets off the chain, or the
  // scene's own teardown, where last is to be destroyed anyway.
  for (bool byHand : {true, false}) {
    SCOPED_TRACE(byHand ? "destroyed by hand" : "when the scene goes");
    Calls().clear();
    auto scene = std::make_unique<Scene>();
    GameObject& last = scene->CreateObject("last");
    last.AddComponent<Recorder>("last");
    auto& chain = scene->CreateObject("first").AddComponent<Chain>();
    chain.next = &last;
    scene->Start();
    engine::Ref<GameObject> lastRef = &last;
    if (byHand) {
      // The nested request from OnDestroy is carried out before this call returns, so the Ref to
      // last is already empty on the next line.
      scene->Destroy(chain.gameObject());  // outside a frame: at once
      EXPECT_FALSE(lastRef);
    }
    scene.reset();
    // Exactly one: none would mean the request was lost, two that an object was destroyed both by
    // the chain and by the scene.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "last.OnDestroy"), 1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "chain.OnDestroy"), 1);
  }
}

}  // namespace

namespace {

class SelfDestroyer : public engine::Behaviour {
 protected:
  // The component is still inside its own Awake here, so destroying it at once would pull the
  // object away from under the running method.
  void Awake() override { scene().Destroy(gameObject()); }
};

// The request waits until the waking is over, and no frame is needed: the object is already gone
// when Start returns.
TEST_F(LifecycleTest, AnObjectThatDestroysItselfInAwakeGoesOnceTheSceneHasWoken) {
  Scene scene;
  scene.CreateObject("gone").AddComponent<SelfDestroyer>();
  scene.CreateObject("stays").AddComponent<Recorder>("stays");
  scene.Start();
  EXPECT_EQ(scene.Find("gone"), nullptr);
  EXPECT_NE(scene.Find("stays"), nullptr);
  EXPECT_THAT(Calls(), ElementsAre("stays.Awake", "stays.OnEnable"));
}

// Destroys another object of the scene when it wakes.
class OtherDestroyer : public engine::Behaviour {
 public:
  engine::Ref<GameObject> other;

 protected:
  void Awake() override { scene().Destroy(*other); }
};

// The destroyer must be created first, so that its Awake comes before the turn of the object it
// destroys. That object logs nothing at all, not even OnDestroy, since it never woke.
TEST_F(LifecycleTest, AnObjectDestroyedByAnotherOnesAwakeAtTheSceneStartNeverWakes) {
  Scene scene;
  OtherDestroyer& destroyer = scene.CreateObject("destroyer").AddComponent<OtherDestroyer>();
  GameObject& gone = scene.CreateObject("gone");
  gone.AddComponent<Recorder>("gone");
  destroyer.other = &gone;
  scene.CreateObject("stays").AddComponent<Recorder>("stays");
  scene.Start();
  EXPECT_EQ(scene.Find("gone"), nullptr);
  EXPECT_THAT(Calls(), ElementsAre("stays.Awake", "stays.OnEnable"));
}

// Throws from Awake or from Update: content that is wrong, say.
class Thrower : public engine::Behaviour {
 public:
  // With false, Awake passes quietly and the exception comes from the first Update instead.
  explicit Thrower(bool inAwake) : inAwake_(inAwake) {}

 protected:
  void Awake() override {
    if (inAwake_) throw std::runtime_error("Awake");
  }
  void Update() override { throw std::runtime_error("Update"); }

 private:
  bool inAwake_;
};

// While objects wake, or a frame runs, destruction waits its turn; an exception out of either
// must not leave the scene believing it is still waking or in a frame.
TEST_F(LifecycleTest, AnExceptionOutOfAwakeOrAFrameLeavesDestructionImmediate) {
  for (const bool inAwake : {true, false}) {
    SCOPED_TRACE(inAwake ? "Awake" : "Update");
    Scene scene;
    GameObject& sleeper = scene.CreateObject("sleeper");
    // Inactive at the scene's start, so that Start does not wake it and the exception comes out of
    // a later call that the test can expect.
    sleeper.SetActive(false);
    sleeper.AddComponent<Thrower>(inAwake);
    GameObject& other = scene.CreateObject("other");
    scene.Start();
    if (inAwake) {
      EXPECT_THROW(sleeper.SetActive(true), std::runtime_error);
    } else {
      sleeper.SetActive(true);
      EXPECT_THROW(scene.Frame(kStep), std::runtime_error);
    }
    // Taken before the destruction, since the plain reference must not be used afterwards. Were
    // the scene still thought to be waking or in a frame, the request would be put off and this
    // Ref would stay set.
    const engine::Ref<GameObject> ref(&other);
    scene.Destroy(other);
    EXPECT_FALSE(ref) << "outside a frame, destruction takes effect at once";
  }
}

// A scene system that notes its steps as "100.0" (phase, then which one of that phase).
template <int Phase, int Tag = 0>
struct Stepper final : engine::SceneSystem {
  // The scene orders its systems by this number. Tag only makes further types of the same phase,
  // since a scene holds one system of each type.
  static constexpr int kPhase = Phase;
  explicit Stepper(Scene&) {}
  void Step(float) override {
    Calls().push_back(std::to_string(Phase) + "." + std::to_string(Tag));
    // Runs after the step is logged, so whatever it creates shows up later in the log than this
    // system.
    if (during) during();
  }
  std::function<void()> during;
};

// The frame leaves out behaviours that keep the default Update; every way of having one's own
// (protected, public, private, inherited from a class in between) is still called each frame,
// on objects made by AddComponent, by the registry and by Instantiate alike.
namespace steps {
// The map makes a missing entry as 0 and its references stay valid as it grows, so callers can
// both increment and assign through the result.
int& Count(const std::string& who) {
  static std::map<std::string, int> counts;
  return counts[who];
}
class None : public engine::Behaviour {};
class Protected : public engine::Behaviour {
 protected:
  void Update() override { ++Count("protected"); }
};
class Public : public engine::Behaviour {
 public:
  void Update() override { ++Count("public"); }
};
class Private : public engine::Behaviour {
  // Private to C++ callers, but still an override, so a call through the base class reaches it.
  void Update() override { ++Count("private"); }
};
// Has no Update of its own; the one from Protected runs and adds to the "protected" count.
class Inherited : public Protected {};
}  // namespace steps

TEST_F(LifecycleTest, EveryBehaviourWithAnUpdateOfItsOwnIsCalledEachFrame) {
  auto& registry = engine::ComponentRegistry::Get();  // Instantiate copies registered types
  registry.Register<steps::None>("StepsNone");
  registry.Register<steps::Protected>("StepsProtected");
  registry.Register<steps::Public>("StepsPublic");
  registry.Register<steps::Inherited>("StepsInherited");
  registry.Register<steps::Private>("StepsPrivate");
  Scene scene;
  GameObject& object = scene.CreateObject("a");
  object.AddComponent<steps::None>();
  object.AddComponent<steps::Protected>();
  object.AddComponent<steps::Public>();
  object.AddComponent<steps::Inherited>();
  // This one is made through the registry's factory, which knows the type only by name, where the
  // others go through AddComponent.
  object.Attach(registry.Find("StepsPrivate")->create());
  scene.Start();
  scene.Instantiate(object);
  // Cleared here because the map is static and would carry counts over if the test ran again in
  // the same process.
  for (const char* who : {"protected", "public", "private"}) steps::Count(who) = 0;
  for (int i = 0; i < 3; ++i) scene.Frame(kStep);
  // Two objects, each with its own; Inherited counts as protected.
  EXPECT_EQ(steps::Count("protected"), 3 * 2 * 2);
  // Three frames times two objects, the original and its copy, make 6. "protected" gets 12, as
  // each object has two components that add to it.
  EXPECT_EQ(steps::Count("public"), 3 * 2);
  EXPECT_EQ(steps::Count("private"), 3 * 2);
}

TEST_F(LifecycleTest, SystemsStepByPhaseAroundTheScenesOwnSteps) {
  using engine::FramePhase;
  Scene scene;
  scene.CreateObject("r").AddComponent<Recorder>("r");
  scene.System<Stepper<FramePhase::Late>>();
  scene.System<Stepper<FramePhase::Input>>();
  scene.System<Stepper<FramePhase::Passive>>();
  scene.System<Stepper<FramePhase::Input, 1>>();
  // Systems made in the middle of a frame: an earlier phase waits for the next frame, the
  // phase that runs now and later ones run in this one.
  scene.System<Stepper<FramePhase::Tweens>>().during = [&] {
    // Input is already past in this frame, so this system first logs its "100.2" in the second
    // frame.
    scene.System<Stepper<FramePhase::Input, 2>>();
    scene.System<Stepper<FramePhase::Tweens, 1>>();
    scene.System<Stepper<FramePhase::Navigation>>();
  };
  scene.Start();
  Calls().clear();
  scene.Frame(kStep);
  // Input and its second system come before the scene's Starts and Updates, the tweens, navigation
  // and late phases after them. Within a phase, creation order counts. The Passive system is in
  // the scene but is not stepped.
  EXPECT_THAT(Calls(), ElementsAre("100.0", "100.1", "r.Start", "r.Update", "500.0", "500.1",
                                   "600.0", "700.0"));
  Calls().clear();
  scene.Frame(kStep);
  // The callback ran again in this frame, yet "500.1" and "600.0" appear once each: asking for a
  // system that exists returns it instead of making another.
  EXPECT_THAT(Calls(), ElementsAre("100.0", "100.1", "100.2", "r.Update", "500.0", "500.1", "600.0",
                                   "700.0"));
}

// Instantiates a copy of its template when it wakes: a copy made while another is waking.
class WakeSpawner : public engine::Behaviour {
 public:
  engine::Ref<GameObject> prefab;
  // Visiting the field is what carries prefab over to a copy of this component; Awake uses it
  // without a check, so a copy without it would fail.
  void Visit(engine::FieldVisitor& v) override {
    Behaviour::Visit(v);
    v.Field("prefab", prefab);
  }

 protected:
  // The inner copy is made while the outer one is halfway through its own waking, so the scene has
  // to keep the two apart.
  void Awake() override { scene().Instantiate(*prefab); }
};

TEST_F(LifecycleTest, ACopyMadeInAnAwakeWakesAndTheCopyBeingWokenFinishesWaking) {
  engine::ComponentRegistry::Get().Register<WakeSpawner>("WakeSpawner");
  Scene scene;
  GameObject& inner = scene.CreateTemplate("Inner");
  inner.AddComponent<Recorder>("i");
  GameObject& outer = scene.CreateTemplate("Outer");
  outer.AddComponent<WakeSpawner>().prefab = &inner;
  outer.AddComponent<Recorder>("o");
  scene.CreateObject("Child", &outer.transform()).AddComponent<Recorder>("oc");
  scene.Start();
  // The second round shows that the nested waking left nothing behind that would change the next
  // copy.
  for (int copy = 0; copy < 2; ++copy) {
    Calls().clear();
    scene.Instantiate(outer);
    // The spawner is the first component on the outer object, so the inner copy wakes completely
    // before the outer Recorder gets its turn; the outer object and then its child still finish.
    EXPECT_THAT(Calls(), ElementsAre("i.Awake", "i.OnEnable", "o.Awake", "o.OnEnable", "oc.Awake",
                                     "oc.OnEnable"));
  }
  // Each round adds three objects, the outer copy, its child and the inner copy, so two rounds
  // make 6. The templates are not counted.
  EXPECT_EQ(scene.FindGameObjectsWithTag("Untagged").size(), 6u);
}

TEST_F(LifecycleTest, ObjectsDestroyedInOneFrameAreAllFreedAndTheRestKeepTheirOrder) {
  Scene scene;
  GameObject& prefab = scene.CreateTemplate("Prefab");
  scene.CreateObject("Hand", &prefab.transform());
  std::vector<GameObject*> made;
  for (const char* name : {"a", "b", "c"}) made.push_back(&scene.CreateObject(name));
  scene.Start();
  // The copy brings its own Hand, so destroying it has to take two objects out of the scene's
  // list.
  GameObject& copy = scene.Instantiate(prefab);
  made.push_back(&scene.CreateObject("d"));

  struct Killer : engine::Behaviour {
    std::vector<engine::Ref<GameObject>> victims;
    void Update() override {
      // Each Ref is checked because it stays in the list after its object has gone, and Update
      // runs again in later frames.
      for (auto& victim : victims)
        if (victim) scene().Destroy(*victim);
    }
  };
  auto& killer = scene.CreateObject("killer").AddComponent<Killer>();
  scene.Frame(kStep);  // the killer starts
  // Later objects first: every one goes, whatever the order of the requests.
  killer.victims = {&copy, made[1], made[0]};
  scene.Frame(kStep);
  std::vector<std::string> names;
  for (const auto& object : scene.objects()) names.push_back(object->name());
  // Both copied objects, a and b are gone. The template and its child stay in the list like other
  // objects, and the survivors keep their creation order.
  EXPECT_THAT(names, ElementsAre("Prefab", "Hand", "c", "d", "killer"));
}

}  // namespace
