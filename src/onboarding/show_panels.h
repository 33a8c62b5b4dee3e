// A button action that shows a set of panels (a view button shows its view's panel).
#pragma once

#include <vector>

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class ShowPanels : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> panels;

  void ShowAllPanels();
  void Visit(engine::FieldVisitor& v) override;
};

}  // namespace game
