/*
 * Shows or hides each registered element by its target and view, then projects the target's point
 * through the live camera to place it.
 */
#include "core/ui/screen_anchor.h"

#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/fields.h"
#include "core/scene/game_object.h"

namespace engine {

void ScreenAnchor::Awake() {
  // Registered first, because Place may deactivate this object at once; the system's later calls
  // to Place are what can show it again.
  scene().System<ScreenAnchorSystem>().Add(*this);
  Place();
}

void ScreenAnchor::OnDestroy() {
  if (auto* anchors = scene().FindSystem<ScreenAnchorSystem>()) anchors->Remove(*this);
}

void ScreenAnchor::Place() {
  const Transform* t = target.Get();
  const GameObject* within = view.Get();
  const bool shown =
      t && t->gameObject().activeInHierarchy() && (!within || within->activeInHierarchy());
  // Sets the flag only when it has to change, since this runs every frame.
  if (gameObject().activeSelf() != shown) gameObject().SetActive(shown);
  const Camera* camera = LiveCamera(scene());
  if (!shown || !camera) return;
  const glm::vec3 screen = camera->WorldToScreenPoint(t->position() + offset);
  if (screen.z <= 0.0f) return;
  transform().position(glm::vec3(screen.x, screen.y, 0.0f));
}

void ScreenAnchor::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("target", target);
  visitor.Field("offset", offset);
  visitor.Field("view", view);
}

}  // namespace engine
