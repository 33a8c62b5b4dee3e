// Pointers and the components that receive them: the vocabulary of the pointer layer (its rules
// are at the top of core/ui/pointer_system.h).
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "core/input/device.h"
#include "core/scene/object.h"

namespace engine {

class Collider;
class GameObject;

// What lies under a screen position.
struct PointerHit {
  enum class Kind { Nothing, Ui, World };
  Kind kind = Kind::Nothing;
  Ref<GameObject> object;  // the UI element, or the object of the collider that was hit
  Ref<Collider> collider;  // World only
  glm::vec3 point{0.0f};   // World: where the camera's ray met the collider
  float distance = 0.0f;   // World: along the camera's ray
  bool ui() const { return kind == Kind::Ui; }
};

// One pointer, from its press to its release: the primary mouse button (id kMousePointer) or a
// touch (its finger id).
struct Pointer {
  int id = kMousePointer;
  glm::vec2 position{0.0f};
  glm::vec2 startPosition{0.0f};  // where it went down
  glm::vec2 delta{0.0f};          // how far it moved this frame
  double startTime = 0.0;         // game time of the press
  bool wentDown = false;          // this frame
  bool wentUp = false;            // this frame: released or canceled
  bool canceled = false;          // ended without a release (the window lost focus)
  PointerHit pressHit;            // what was under it when it went down
  PointerHit releaseHit;          // what was under it when it was released
  Ref<GameObject> owner;          // the object whose handlers receive it (capture)

  bool isMouse() const { return id == kMousePointer; }
  bool startedOverUi() const { return pressHit.ui(); }
};

// A component that receives pointers (it derives from Component and from this). Every enabled
// handler of the owning object hears each event; see the pointer layer's rules.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const Pointer&) {}      // pressed on this object: it owns the pointer
  virtual void OnPointerMove(const Pointer&) {}      // an owned pointer moved
  virtual void OnPointerUp(const Pointer&) {}        // an owned pointer was released or canceled
  virtual void OnPointerCaptured(const Pointer&) {}  // handed a pointer in the middle of a press
  virtual void OnPointerLost(const Pointer&) {}      // an owned pointer was handed to another
};

// Decides whether a press on hit may go through.
using PointerFilter = std::function<bool(const PointerHit&)>;

}  // namespace engine
