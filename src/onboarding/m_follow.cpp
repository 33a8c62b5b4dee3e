#include "onboarding/m_follow.h"

#include "core/scene/fields.h"
#include "core/scene/transform.h"
#include "core/ui/input.h"

namespace game {

namespace {

using engine::Show;

}  // namespace

void M_Follow::Update() {
  if (engine::Input::GetMouseButtonDown(0)) {
    Show(m_d, true);
    Show(m_u, false);
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    Show(m_d, false);
    Show(m_u, true);
  }
  // UI elements are placed in screen pixels (core/ui/ui.h), so the canvas's point under the
  // mouse is the mouse position itself, at depth 0.
  const glm::vec3 at(engine::Input::mousePosition(), 0.0f);
  if (engine::Image* cursor = mouseCursor.Get()) cursor->transform().position(at);
  transform().position(at);
}

void M_Follow::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("m_d", m_d);
  v.Field("m_u", m_u);
  v.Field("parentCanvas", parentCanvas);
  v.Field("mouseCursor", mouseCursor);
}

}  // namespace game
