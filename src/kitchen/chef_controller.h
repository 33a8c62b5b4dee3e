// A staff member's level and role.
#pragma once

#include "agents/staff_parts.h"
#include "core/nav/nav_agent.h"
#include "core/scene/camera.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/scene/physics.h"

namespace game {

class AI;
class BuildController;
class DragManager;

// `level` is StaffMember's, the part that the agent keeps for its station.
class ChefController : public StaffMember {
 public:
  int layerMask = 0;  // the stations' floor layers (bit n for layer n)
  bool drag = false;
  bool isArea = false;
  engine::Ref<DragManager> _dragManager;
  engine::RaycastHit hitOut;
  engine::Ref<engine::GameObject> lastArrow;
  engine::Ref<AI> _ai;
  bool Chef = false;
  bool Whither = false;
  bool Customer = false;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::NavMeshAgent> _agent;
  engine::Ref<BuildController> oldBuild;

  void Visit(engine::FieldVisitor& v) override;
};

}  // namespace game
