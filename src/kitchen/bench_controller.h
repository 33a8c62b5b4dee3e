// A work bench of a kitchen station. Its object's tag names its food.
#pragma once

#include "core/component.h"
#include "core/game_object.h"
#include "core/object.h"

namespace game {

class AI;
class BuildController;

class BenchController : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Arrow;
  engine::Ref<engine::GameObject> referance;  // its tag names the food; orderable when enabled
  engine::Ref<AI> worker;                     // the chef holding the bench, or none
  engine::Ref<engine::Transform> lookAt;
  engine::Ref<engine::GameObject> prop;       // the bench's food prop; may be absent
  engine::Ref<BuildController> _buildController;
  engine::Ref<engine::Transform> tablePosition;
  engine::Ref<engine::Transform> areaPosition;
  engine::Ref<engine::Transform> dropPosition;

  void Visit(engine::FieldVisitor& v) override;
};

}  // namespace game
