#include "agents/go_samewhere_state.h"

#include "agents/animation_controller.h"
#include "core/scene/transform.h"

namespace game {

void GoSamewhereState::EnterState(AI& _owner) {
  agent = _owner.gameObject().GetComponent<engine::NavMeshAgent>();
  // The order being entered is still the front of the queue.
  const std::shared_ptr<OrderList> order = _owner.Orders.empty() ? nullptr : _owner.Orders[0];
  if (order && order->lookAtPos) lookAt = order->lookAtPos;
  if (agent) agent->enabled(true);
  if (order) direction = order->direction;
  if (_owner.animationController) _owner.animationController->SetWalk(true);
  _owner.NavmesEnabled(true);
  SetDestination(direction);
}

void GoSamewhereState::UpdateState(AI& _owner) {
  engine::NavMeshAgent* nav = agent.Get();
  if (!nav || !nav->isOnNavMesh()) return;
  // On the mesh already, as this frame's first question found: the destination goes straight in.
  nav->SetDestination(direction);
  if (nav->remainingDistance() <= nav->stoppingDistance && !nav->pathPending())
    _owner.OrderIsDone();
}

void GoSamewhereState::ExitState(AI& _owner) {
  if (_owner.animationController) _owner.animationController->SetWalk(false);
  if (engine::Transform* target = lookAt.Get()) {
    engine::Transform& self = _owner.transform();
    const glm::vec3 from = self.position();
    const glm::vec3 to = target->position();
    self.rotation(engine::LookRotation(glm::vec3(to.x - from.x, 0.0f, to.z - from.z)));
  }
  _owner.NavmesEnabled(false);
}

void GoSamewhereState::SetDestination(glm::vec3 position) {
  engine::NavMeshAgent* nav = agent.Get();
  if (nav && nav->isOnNavMesh()) nav->SetDestination(position);
}

}  // namespace game
