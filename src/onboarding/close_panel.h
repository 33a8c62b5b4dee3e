// A button action that hides a set of panels (a purchase panel's close button).
#pragma once

#include <vector>

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class ClosePanel : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> panels;

  void ClosePanelAllPanel();
  void Visit(engine::FieldVisitor& v) override;
};

// Components without behaviour, kept for scenes that carry them.
class Loader : public engine::Behaviour {};
class PropController : public engine::Behaviour {};

}  // namespace game
