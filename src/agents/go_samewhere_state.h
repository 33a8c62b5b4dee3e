// The walk order: walk on the navigation mesh to the order's target, face the look-at point on
// arrival (if any), and report the order done.
#pragma once

#include <glm/glm.hpp>

#include "agents/ai.h"
#include "agents/state_machine.h"

namespace game {

class GoSamewhereState : public AIState, public StateStuff::FirstInstance<GoSamewhereState> {
 public:
  GoSamewhereState() = default;

  glm::vec3 direction{0.0f};
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Transform> lookAt;
  bool done = false;

  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "GoSamewhereState"; }

 private:
  void SetDestination(glm::vec3 position);
};

}  // namespace game
