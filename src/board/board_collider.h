// Keeps a board element's BoxCollider on its rectangle on the screen, so that a ray from a
// pointer's screen position (pixel x, pixel y, depth 0) along +z meets it: the collider covers
// the element's pixels and lies between depths `near` and `near` + kDepth. Cells lie nearer than
// the panel behind them, so that a ray over a cell meets the cell first. It follows the layout,
// which changes with the screen's size: it fits itself when enabled and whenever the screen
// changed size. Code that moves a board element otherwise calls Fit.
#pragma once

#include <glm/glm.hpp>

#include "core/scene/component.h"
#include "core/scene/object.h"

namespace engine {
class BoxCollider;
class RectTransform;
}  // namespace engine

namespace game {

class BoardCollider : public engine::Behaviour {
 public:
  static constexpr float kDepth = 10.0f;

  float near = 10.0f;

  // The BoxCollider and RectTransform of this object, taken when it is created.
  engine::Ref<engine::BoxCollider> box;
  engine::Ref<engine::RectTransform> rect;

  void Fit();
  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  int fittedWidth_ = -1;
  int fittedHeight_ = -1;
};

}  // namespace game
