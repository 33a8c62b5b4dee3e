#include "core/ui/screen_anchor.h"

#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/fields.h"

namespace engine {

void ScreenAnchor::OnEnable() {
  scene().System<ScreenAnchorSystem>().Add(*this);
  Place();
}

void ScreenAnchor::OnDisable() {
  if (auto* anchors = scene().FindSystem<ScreenAnchorSystem>()) anchors->Remove(*this);
}

void ScreenAnchor::Place() {
  const Transform* t = target.Get();
  const Camera* camera = LiveCamera(scene());
  if (!t || !camera) return;
  const glm::vec3 screen = camera->WorldToScreenPoint(t->position() + offset);
  if (screen.z <= 0.0f) return;
  transform().position(glm::vec3(screen.x, screen.y, 0.0f));
}

void ScreenAnchor::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("target", target);
  visitor.Field("offset", offset);
}

}  // namespace engine
