// Scene: owns the objects of one level and runs their frames.
//
// Loading: a scene is filled (CreateObject, the file loader) and then brought to life with
// Start(): every component of every active object gets Awake and OnEnable, in creation order,
// before any Start. Objects that start inactive get theirs when they first become active.
//
// One frame, Frame(dt), phase by phase (FramePhase below; systems register into a phase):
//   1. input: the device's snapshot, then the UI's layout, pointers and UI events (button clicks)
//   2. pending Start calls, in the order the components were enabled
//   3. Update of every started, enabled, active Behaviour that does not sleep, in creation order
//   4. due delayed calls, then due routine resumptions
//   5. tweens
//   6. navigation (agents move)
//   7. late: the camera system places the live camera
//   8. end-of-frame destruction (OnDisable, OnDestroy, then the objects are freed)
// Components added during a frame get Awake and OnEnable at once; their Start comes at the next
// frame. The order among components is deterministic, but game code must not rely on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/input/device.h"
#include "core/scene/game_object.h"
#include "core/scene/random.h"
#include "core/scene/routine.h"
#include "core/scene/wake_list.h"

namespace engine {

// The phases of a frame, in the order they run. The scene's own steps (marked "scene") sit at
// fixed places; a system runs in the phase it names as its kPhase, systems of one phase in the
// order they were made. Phases are plain numbers, so a new one slots in between two others
// without touching Scene::Frame. A system made during a step runs in this frame if its phase
// is still to come (or is the phase running now), else from the next frame on.
struct FramePhase {
  static constexpr int Layout = 50;         // the screen's UI laid out again for a new screen size
  static constexpr int Input = 100;         // pointers and UI events (after the scene's snapshot)
  static constexpr int Starts = 200;        // scene: pending Start calls
  static constexpr int Updates = 300;       // scene: Update of every Behaviour
  static constexpr int DelayedCalls = 400;  // scene: due delayed calls, then due routines
  static constexpr int Tweens = 500;
  static constexpr int Navigation = 600;   // agents move
  static constexpr int Late = 700;         // after everything moved: the camera system
  static constexpr int Destruction = 900;  // scene: end-of-frame destruction
  static constexpr int Passive = -1;       // services that never step (the set of colliders)
};

// A per-scene service that runs once a frame in its phase.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void Step(float dt) = 0;
};

namespace detail {
// A small number of its own for each type of scene system, handed out on first use, so that
// finding a scene's system is one look into an array.
std::size_t NewSystemTypeId();
template <class T>
std::size_t SystemTypeId() {
  static const std::size_t id = NewSystemTypeId();
  return id;
}
}  // namespace detail

class Scene;
// Systems that every scene gets when it starts (the pointer layer, for one): each setup runs on
// each scene at Start, before anything wakes. Registered once at start-up, like component types.
void AddSceneSetup(std::function<void(Scene&)> setup);

class Scene {
 public:
  explicit Scene(std::string name = "Scene", std::uint32_t seed = 1);
  ~Scene();  // destroys every object; OnDisable and OnDestroy run for live components
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene whose frame is running, or the last one made or started.
  static Scene* Current() { return current_; }
  void MakeCurrent() { current_ = this; }

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  void buildIndex(int index) { buildIndex_ = index; }

  // The screen and input that this scene reads: a device of its own, unless it was given one
  // (the window's, through the SceneManager). The device must outlive its use here. Back on
  // its own device, the scene keeps the screen size it last saw.
  Device& device() { return *device_; }
  const Device& device() const { return *device_; }
  void UseDevice(Device* device);

  // A new, empty object (with its Transform) at the root or under parent.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A template object: copied with Instantiate, never alive itself, never found by Find.
  GameObject& CreateTemplate(std::string name);

  // Copies original and its subtree, with every component. References that point inside the
  // copied tree are re-pointed to the copy; the copy is named original's name + "(Clone)".
  // In a live scene the copy's Awake and OnEnable run before this returns.
  GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                          Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

  // Destruction takes effect at the end of the current frame (at once outside a frame).
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // Active, non-template objects only.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : objects_)
      if (o->activeInHierarchy())
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> found;
    for (const auto& o : objects_)
      if (o->activeInHierarchy())
        for (const auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
  }
  // Every object, templates included, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Brings the loaded contents to life (see the top of this file). Called once.
  void Start();
  bool started() const { return started_; }
  void Frame(float dt);

  // Game time in seconds since Start, the current frame's step, and frames run.
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  std::int64_t frameCount() const { return frameCount_; }
  // Counts the times destroyed objects were freed (their references turning none): a cache of
  // references to objects is up to date while this and its own changes stay the same.
  std::uint64_t frees() const { return frees_; }
  Random& random() { return random_; }

  // The scene's system of type T (which has a constructor taking Scene& and a static int
  // kPhase, one of FramePhase), made on first use.
  template <class T>
  T& System() {
    if (T* found = FindSystem<T>()) return *found;
    auto made = std::make_unique<T>(*this);
    T& system = *made;
    AddSystem(detail::SystemTypeId<T>(), T::kPhase, std::move(made));
    return system;
  }
  template <class T>
  T* FindSystem() {
    const std::size_t id = detail::SystemTypeId<T>();
    return id < systemsByType_.size() ? static_cast<T*>(systemsByType_[id]) : nullptr;
  }

  // Used by Component; game code calls Component::Invoke and StartRoutine.
  // Behaviours asleep until a key goes down (woken at the start of a frame with keys down), or
  // until the screen's size changes (woken at the start of the next frame, or at once when the
  // size is set through Screen or the scene changes device). See wake_list.h.
  WakeList& keyDownWake() { return keyDownWake_; }
  WakeList& screenSizeWake() { return screenSizeWake_; }
  // Wakes the screen's sleepers if the device's size differs from the one last seen.
  void CheckScreenSize();

  void ScheduleCall(Component& owner, std::function<void()> call, float delay);
  void StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);
  void StopRoutines(const GameObject& object);

 private:
  friend class GameObject;
  friend class Component;
  friend class Behaviour;

  struct DelayedCall {
    double due;
    std::uint64_t sequence;
    std::int64_t earliestFrame;
    Ref<Component> owner;
    std::function<void()> call;
    bool operator>(const DelayedCall& o) const {
      return due != o.due ? due > o.due : sequence > o.sequence;
    }
  };
  struct RunningRoutine {
    Ref<Component> owner;
    const GameObject* object;
    Routine routine;
    double due;
    std::int64_t earliestFrame;
    bool stopped;
  };
  struct SystemStep {
    int phase;
    SceneSystem* system;
  };

  void Adopt(GameObject& object);       // registers a new object's components
  void Register(Component& component);  // a component added to an object of this scene
  // Lists of objects for one use (a subtree that changes state, one that goes), with the
  // capacity of earlier uses, so that making and destroying objects allocates no list. A list
  // is taken and handed back; one taken while another is in use is a list of its own.
  std::vector<GameObject*> TakeObjectList();
  void ReturnObjectList(std::vector<GameObject*> list);
  void BringToLife(const std::vector<GameObject*>& objects);  // Awake/OnEnable, now active
  void PutToSleep(const std::vector<GameObject*>& objects);   // OnDisable, routines stop
  void Awaken(Component& component);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void QueueStart(Behaviour& behaviour);
  // A behaviour with an Update of its own is listed: it takes its place in the Update order and
  // runs while enabled and active. It leaves the list when destroyed or when its Update turns
  // out to be the default one.
  void ListBehaviour(Behaviour& behaviour);
  void UnlistBehaviour(Behaviour& behaviour);
  void StartRunning(Behaviour& behaviour);  // joins running_ at its place in the order
  void StopRunning(Behaviour& behaviour);   // leaves running_
  // Where behaviour stands in running_, or would stand (the list is sorted by Update order).
  std::vector<Behaviour*>::iterator RunningPlace(const Behaviour& behaviour);
  void RunStarts();
  void RunUpdates();
  void RunDelayedCalls();
  void RunRoutines();
  void AddSystem(std::size_t typeId, int phase, std::unique_ptr<SceneSystem> system);
  void RunSystems(int toPhase, float dt);  // the frame's next systems, of phases before toPhase
  void DestroyQueued();
  void DestroyNow(GameObject& object);
  void DisposeOf(GameObject& object);  // callbacks and unlinking; freed by FreeDisposed
  void FreeDisposed();
  void DestroyNow(Component& component);
  GameObject& InstantiateTree(const GameObject& original, Transform* parent,
                              const glm::vec3* position, const glm::quat* rotation);
  // Copies original's tree under parent, its top object named name; map gets each original
  // object, transform and component with its copy, components the copied components other
  // than transforms, both in the order of the tree.
  GameObject& CopyTree(const GameObject& original, std::string name, Transform* parent,
                       std::vector<std::pair<const Object*, Object*>>& map,
                       std::vector<Component*>& components);

  // Raises a count for as long as it lives, so that an exception cannot leave it raised.
  class ScopedCount {
   public:
    explicit ScopedCount(int& count) : count_(count) { ++count_; }
    ~ScopedCount() { --count_; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

   private:
    int& count_;
  };

  static Scene* current_;
  std::string name_;
  Device ownDevice_;
  Device* device_ = &ownDevice_;
  int buildIndex_ = -1;
  Random random_;
  bool started_ = false;
  int inFrame_ = 0;  // a frame is running (a count, for ScopedCount)
  double time_ = 0.0;
  float deltaTime_ = 0.0f;
  std::int64_t frameCount_ = 0;
  std::uint64_t callSequence_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;
  // The listed behaviours whose OnEnable ran and OnDisable has not (enabled, on an active
  // object), in the order they were listed: the frame's Update visits only these, so hidden and
  // disabled behaviours cost nothing. A behaviour joins at its place when it wakes and leaves
  // when it sleeps.
  std::vector<Behaviour*> running_;
  std::size_t nextRunning_ = 0;  // the Update loop's next entry of running_
  std::uint64_t nextUpdateOrder_ = 1;
  WakeList keyDownWake_;
  WakeList screenSizeWake_;
  int seenWidth_ = -1;  // the device's screen size when it was last checked
  int seenHeight_ = -1;
  bool anyDisposed_ = false;
  std::uint64_t nextCreationOrder_ = 0;  // for GameObject::creationOrder_
  // The earliest made of the objects disposed of since the last free: objects_ is in creation
  // order, so those before it need no look.
  std::uint64_t firstDisposedOrder_ = UINT64_MAX;
  std::uint64_t frees_ = 0;
  int busy_ = 0;  // waking or disposing objects: destruction asked for now waits its turn
  std::vector<Ref<Behaviour>> startQueue_;
  std::priority_queue<DelayedCall, std::vector<DelayedCall>, std::greater<>> delayedCalls_;
  std::vector<RunningRoutine> routines_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<std::vector<GameObject*>> spareObjectLists_;  // see TakeObjectList
  // Instantiate's working lists, kept for their capacity (see InstantiateTree).
  std::vector<std::pair<const Object*, Object*>> spareCopyPairs_;
  std::vector<Component*> spareCopiedComponents_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;  // in the order they were made
  std::vector<SceneSystem*> systemsByType_;            // by detail::SystemTypeId
  std::vector<SystemStep> steps_;                      // the stepping ones, ordered by phase
  std::size_t nextStep_ = 0;                           // the frame's next entry of steps_
};

// Shorthands on the current scene, for game code.
GameObject* Find(std::string_view name);
GameObject* FindWithTag(std::string_view tag);
GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
void Destroy(GameObject& object);

// Time of the current scene: the frame's step and the game time.
struct Time {
  static float deltaTime() { return Scene::Current()->deltaTime(); }
  static double time() { return Scene::Current()->time(); }
  static std::int64_t frameCount() { return Scene::Current()->frameCount(); }
};

}  // namespace engine
