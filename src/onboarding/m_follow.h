// A mouse cursor for recordings of the game: an image that follows the mouse on its canvas and
// shows one look while the primary button is held (m_d) and another while it is not (m_u).
#pragma once

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/ui/ui.h"

namespace game {

class M_Follow : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> m_d;
  engine::Ref<engine::GameObject> m_u;
  engine::Ref<engine::Canvas> parentCanvas;
  engine::Ref<engine::Image> mouseCursor;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace game
