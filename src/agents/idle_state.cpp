#include "agents/idle_state.h"

#include "agents/animation_controller.h"

namespace game {

namespace {

bool Arrived(const engine::NavMeshAgent& nav) {
  return nav.remainingDistanceAtMost(nav.stoppingDistance) && !nav.pathPending();
}

}  // namespace

void IdleState::EnterState(AI& _owner) {
  _drag = _owner.gameObject().GetComponent<DragHandle>();
  if (_owner.isWaiter) {
    agent = _owner.gameObject().GetComponent<engine::NavMeshAgent>();
    direction = _owner.GetRandomPetrolPos();
  }
  _owner.NavmesEnabled(true);
  if (!_owner.isWaiter) return;

  myPoint = _owner.myBuild ? _owner.myBuild->points : nullptr;
  GetPointController* pool = myPoint.Get();
  if (!pool) return;
  // Off the mesh the agent does not become idle: a fresh idle state replaces this one each
  // frame until it is back on the mesh. Taking a point here would hold one more point each
  // frame, for good, so the point is taken by the idle state that the agent really stands in.
  if (!agent || !agent->isOnNavMesh()) return;
  auto& points = pool->points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!points[i]) continue;
    queued_ = true;
    if (points[i]->used) {
      // Everything so far is held: share the last point unless a free one comes.
      direction = points.back() ? PointPosition(*points.back()) : direction;
      _owner.myIdlePointId = static_cast<int>(points.size()) - 1;
      continue;
    }
    points[i]->used = true;
    direction = PointPosition(*points[i]);
    _owner.myIdlePointId = static_cast<int>(i);
    break;
  }
}

void IdleState::UpdateState(AI& _owner) {
  engine::NavMeshAgent* nav = agent.Get();
  if (!nav) return;

  // A waiter taken off its point (picked up: its work and its idle marker are cleared while this
  // state keeps running) no longer queues; its point has been given back for it.
  if (queued_ && _owner.activeOrder == Instance()) MoveUp(_owner);
  SetDestination(direction);

  if (_drag && _drag->used && _owner.isWaiter && nav->isOnNavMesh() && nav->isActiveAndEnabled() &&
      _owner.animationController)
    _owner.animationController->SetWalk(!Arrived(*nav));
}

void IdleState::ExitState(AI& _owner) {
  if (_owner.animationController) _owner.animationController->SetWalk(false);
  _owner.NavmesEnabled(false);
  // Leaving for a queued order: give the waiting point back so the waiter behind moves up.
  GetPointController* pool = myPoint.Get();
  if (pool && queued_ && _owner.activeOrder && !_owner.Orders.empty()) {
    const int id = _owner.myIdlePointId;
    if (id >= 0 && static_cast<std::size_t>(id) < pool->points.size() &&
        pool->points[static_cast<std::size_t>(id)])
      pool->points[static_cast<std::size_t>(id)]->used = false;
  }
}

void IdleState::MoveUp(AI& _owner) {
  GetPointController* pool = myPoint.Get();
  if (!pool) return;
  auto& points = pool->points;
  const int id = _owner.myIdlePointId;
  if (id <= 0 || static_cast<std::size_t>(id) > points.size()) return;
  const auto ahead = points[static_cast<std::size_t>(id - 1)];
  if (!ahead || ahead->used) return;
  if (static_cast<std::size_t>(id) < points.size() && points[static_cast<std::size_t>(id)])
    points[static_cast<std::size_t>(id)]->used = false;
  ahead->used = true;
  direction = PointPosition(*ahead);
  _owner.myIdlePointId = id - 1;
}

void IdleState::SetDestination(glm::vec3 position) {
  // Refused, and nothing changes, when the agent is not on the mesh.
  if (engine::NavMeshAgent* nav = agent.Get()) nav->SetDestination(position);
}

}  // namespace game
