/*
 * Each update looks up the finger that holds the selectable, finds the live camera and moves the
 * object to the point PointUnder gives. If a link in that chain is absent, the object keeps its
 * position.
 */
#include "core/finger/finger_drag_along.h"

#include "core/finger/finger_selectable.h"
#include "core/finger/selection_wake.h"
#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/pointer_system.h"

namespace engine {

void FingerDragAlong::Start() {
  // A selectable that is already set is kept.
  if (!selectable) selectable = gameObject().GetComponent<FingerSelectable>();
}

void FingerDragAlong::Update() {
  const FingerSelectable* s = selectable.Get();
  if (!s) return;
  if (!s->isSelected() || s->fingerId() == FingerSelectable::kNoFinger) {
    // Not held by a finger: nothing to do until a finger selects something.
    SleepUntil(scene().System<SelectionWake>().sleepers);
    return;
  }
  const Pointer* finger = scene().System<PointerSystem>().Find(s->fingerId());
  // A finger lifted this frame no longer moves the object.
  if (!finger || finger->wentUp) return;
  const Camera* camera = LiveCamera(scene());
  if (!camera) return;
  transform().position(PointUnder(*camera, finger->position));
}

glm::vec3 FingerDragAlong::PointUnder(const Camera& camera, glm::vec2 screen) const {
  if (overPlane) {
    const Ray ray = camera.ScreenPointToRay(screen);
    constexpr float kLevel = 1e-4f;  // a ray this close to level never meets the plane in view
    if (ray.direction.y < -kLevel) {
      // Solves origin.y + along * direction.y = planeHeight: from height 5 with direction.y -0.5
      // and the plane at 0, along is 10.
      const float along = (planeHeight - ray.origin.y) / ray.direction.y;
      // A camera below the plane gives a negative value, a point behind it, so screenDepth is used
      // instead.
      if (along > 0.0f) return ray.origin + along * ray.direction;
    }
  }
  return camera.ScreenToWorldPoint(glm::vec3(screen, screenDepth));
}

void FingerDragAlong::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("screenDepth", screenDepth);
  visitor.Field("overPlane", overPlane);
  visitor.Field("planeHeight", planeHeight);
  visitor.Field("selectable", selectable);
}

}  // namespace engine
