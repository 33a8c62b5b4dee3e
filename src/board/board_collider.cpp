#include "board/board_collider.h"

#include <cmath>

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/ui.h"

namespace game {

void BoardCollider::Awake() {
  box = gameObject().GetComponent<engine::BoxCollider>();
  rect = gameObject().GetComponent<engine::RectTransform>();
  Fit();
}

void BoardCollider::OnEnable() { Fit(); }

void BoardCollider::Update() {
  const engine::Device& device = scene().device();
  if (device.screenWidth() != fittedWidth_ || device.screenHeight() != fittedHeight_) Fit();
  // Fitted to this screen: nothing to do until its size changes.
  if (device.screenWidth() == fittedWidth_ && device.screenHeight() == fittedHeight_)
    SleepUntil(scene().screenSizeWake());
}

void BoardCollider::Fit() {
  engine::BoxCollider* b = box.Get();
  const engine::RectTransform* r = rect.Get();
  if (!b || !r) return;
  // The element's Transform stands at its screen centre with depth 0; the box is given in the
  // Transform's space, so its scale is divided out.
  const glm::vec3 scale = glm::max(glm::abs(transform().lossyScale()), glm::vec3(1e-6f));
  fittedWidth_ = scene().device().screenWidth();
  fittedHeight_ = scene().device().screenHeight();
  const glm::vec2 size = glm::abs(r->screenSize());
  const float depthOffset = near + kDepth * 0.5f - transform().position().z;
  b->size = glm::vec3(size.x, size.y, kDepth) / scale;
  b->center = glm::vec3(0.0f, 0.0f, depthOffset) / scale;
}

}  // namespace game

namespace game {

void BoardCollider::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("near", near);
}

}  // namespace game
