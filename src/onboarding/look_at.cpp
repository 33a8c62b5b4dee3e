/*
 * Settles the target once, at creation; while it is null, a frame leaves the rotation as it is.
 */
#include "onboarding/look_at.h"

#include "core/scene/camera.h"
#include "core/scene/fields.h"

namespace game {

void LookAt::Awake() {
  if (target.Get()) return;
  if (engine::Camera* camera = engine::Camera::main()) target = &camera->transform();
}

void LookAt::Face() {
  const engine::Transform* t = target.Get();
  if (!t) return;
  // The point lies ahead of this object along the target's forward, so the target's direction
  // counts and its position does not.
  transform().LookAt(transform().position() + t->forward(), t->up());
}

void LookAt::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("target", target);
}

}  // namespace game
