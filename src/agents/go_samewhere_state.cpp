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
  if (!nav) return;
  // Sending the destination answers whether the agent is on the mesh as well: it is refused
  // only off the mesh, or when no path could be planned (then the agent is still on it). The
  // second question, in that rare case, finds the agent as the first one left it.
  if (!nav->SetDestination(direction) && !nav->isOnNavMesh()) return;
  // No path is no arrival: the destination, sent again each frame, plans again until one is
  // found (a path that could not be planned, or one lost with the mesh under it).
  if (nav->hasPath() && nav->remainingDistanceAtMost(nav->stoppingDistance) && !nav->pathPending())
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
  // Refused, and nothing changes, when the agent is not on the mesh.
  if (engine::NavMeshAgent* nav = agent.Get()) nav->SetDestination(position);
}

}  // namespace game
