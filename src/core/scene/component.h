// Components: the parts of a GameObject that carry data and behaviour.
//
// Life cycle of a component, in the order the scene calls it (see scene.h for the frame):
//   Awake      once, when its object is first active in a live scene (at load: after every
//              component of the scene was constructed, before any Start)
//   OnEnable   each time it becomes enabled while its object is active
//   Start      once, at the start of the first frame after it was first enabled, before its
//              first Update (Behaviour only)
//   Update     each frame while started, enabled and active, unless it sleeps (SleepUntil,
//              see wake_list.h) (Behaviour only)
//   OnDisable  each time it stops being enabled-and-active, and before OnDestroy
//   OnDestroy  once, at the end of the frame in which it or its object was destroyed
//              (only if Awake ran)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "core/scene/fields.h"
#include "core/scene/object.h"
#include "core/scene/routine.h"

namespace engine {

class Behaviour;
class GameObject;
class Scene;
class Transform;
class WakeList;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // copies fields; the copy belongs to no object yet
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  // Inline, defined in game_object.h (which transform.h includes, so that every caller that
  // uses the Transform has them): game code asks for them many times a frame.
  inline Transform& transform() const;
  inline Scene& scene() const;

  bool enabled() const { return enabled_; }
  void enabled(bool value);
  // Enabled and its object active in the hierarchy.
  inline bool isActiveAndEnabled() const;

  // Fields as the scene files, Instantiate and the debug view see them. Override in each
  // component that has fields and call the base class's Visit first.
  virtual void Visit(FieldVisitor& visitor);

  // Calls method on this component after delay seconds of game time, in the frame's delayed-call
  // step (never in the frame of the request). Later requests never cancel earlier ones; the call
  // runs even if the object was hidden meanwhile, and never once this component was destroyed.
  template <class T>
  void Invoke(void (T::*method)(), float delay) {
    T* self = static_cast<T*>(this);
    InvokeFunction([self, method] { (self->*method)(); }, delay);
  }
  void InvokeFunction(std::function<void()> call, float delay);

  // Runs routine now up to its first wait; it resumes in later frames' routine step. It stops
  // (its frame is destroyed) when this component is destroyed or its object deactivated.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Behaviour;
  // The Behaviour below this component, or nullptr: set by Behaviour's constructors, so that
  // the scene tells behaviours from other components without a dynamic_cast.
  Behaviour* AsBehaviour();
  GameObject* owner_ = nullptr;
  bool isBehaviour_ = false;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

// A component with Start and Update: every game script derives from this.
class Behaviour : public Component {
 public:
  Behaviour() { isBehaviour_ = true; }
  // A copy is of the same class, so it shares whether that class has an Update of its own.
  Behaviour(const Behaviour& other) : Component(other), noUpdate_(other.noUpdate_) {
    isBehaviour_ = true;
  }

  // Where a behaviour of class T is made (AddComponent, the registry), notes whether T keeps
  // the default Update, so that the scene never visits it in the frame. Only a T whose name
  // lookup finds Behaviour::Update itself counts as keeping it; anything else is visited.
  template <class T>
  static void NoteUpdateOf(T& behaviour) {
    static_cast<Behaviour&>(behaviour).noUpdate_ = !OwnUpdate<T>(0);
  }

  // Leaves the frame's Update until list wakes it, or until it is enabled again (see
  // wake_list.h for when a behaviour may sleep). Called from its own Update, as a rule.
  void SleepUntil(WakeList& list);
  // Back into the frame's Update at its place in the order; nothing when it is not asleep.
  void WakeUpdates();
  bool asleep() const { return asleep_; }
  // Its Start has run (what it loads there is in place).
  bool started() const { return started_; }

 protected:
  virtual void Start() {}
  // The default has no per-frame step: it marks the behaviour so that the scene's frame stops
  // visiting it (see Scene::RunUpdates).
  virtual void Update() { noUpdate_ = true; }

 private:
  friend class Scene;
  friend class WakeList;
  bool started_ = false;
  bool startQueued_ = false;
  bool noUpdate_ = false;               // its Update is the default one, which does nothing
  bool listed_ = false;                 // in the scene's list of behaviours with an Update
  bool running_ = false;                // in the scene's list of those that are enabled and active
  std::uint64_t updateOrder_ = 0;       // its place in the frame's Update order (the list's order)
  bool asleep_ = false;                 // out of the frame's Update until woken
  const WakeList* wakeList_ = nullptr;  // the list it last slept on, until that list woke it

  // Whether T declares (or inherits from a class below Behaviour) an Update of its own. An
  // override that is not public cannot be named here, which also counts as one of its own. A
  // pair of overloads rather than a partial specialisation: an inaccessible member in a partial
  // specialisation's arguments is a hard error for clang, not a failed match.
  template <class T>
  static constexpr auto OwnUpdate(int) -> decltype(&T::Update, bool()) {
    return !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
  }
  template <class T>
  static constexpr bool OwnUpdate(...) {
    return true;
  }
};

inline Behaviour* Component::AsBehaviour() {
  return isBehaviour_ ? static_cast<Behaviour*>(this) : nullptr;
}

}  // namespace engine
