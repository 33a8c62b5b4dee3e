// A recording effect: each press of G hides the next food of simpleFood, from index gTot down
// to the first; once all are hidden a press does nothing.
#pragma once

#include <vector>

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class VideoEffect : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> simpleFood;
  int gTot = 0;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace game
