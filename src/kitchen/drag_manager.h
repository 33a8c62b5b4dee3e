// The staff member's reaction to being picked up and let go with a finger.
// `used`: the staff member stands in the world under its agent's control (its queue runs only
// then). `drag`: it is being dragged (a waiter's navigation stays off meanwhile).
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "agents/staff_parts.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class AI;
class ChefController;

// `drag` and `used` are DragHandle's, the part that the agent core reads.
class DragManager : public DragHandle {
 public:
  float graundFloat = 0.0f;
  glm::vec3 oldPos{0.0f};
  engine::Ref<engine::GameObject> envoy;
  int layer = 0;
  engine::Ref<ChefController> controller;
  engine::Ref<DragManager> _manager;
  bool has = false;
  bool isSellected = false;
  engine::Ref<AI> _ai;

  void Visit(engine::FieldVisitor& v) override;
};

}  // namespace game
