// What an agent runs with nothing queued. A waiter takes the free waiting point of lowest index
// of its station (or shares the last one when all are held), walks there, and moves up one point
// per update whenever the point ahead becomes free; it gives its point back when it leaves for
// an order. Chefs and customers stand still.
//
// Only an idle state that took or shares a point moves up and gives a point back: one entered
// off the mesh holds none, and the agent's myIdlePointId is then left over from an earlier spell.
// It moves up only while it is the agent's idle spell: not once a pickup has cleared that.
//
// Instance() is the agents' idle marker: `activeOrder` holds it while an agent is idle.
#pragma once

#include <glm/glm.hpp>

#include "agents/ai.h"
#include "agents/state_machine.h"

namespace game {

class IdleState : public AIState, public StateStuff::FirstInstance<IdleState> {
 public:
  IdleState() = default;

  glm::vec3 direction{0.0f};
  engine::Ref<engine::NavMeshAgent> agent;  // waiters only
  engine::Ref<DragHandle> _drag;
  engine::Ref<GetPointController> myPoint;  // the station's waiting points; waiters only

  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "IdleState"; }

 private:
  // One step forward when the point just ahead is free.
  void MoveUp(AI& _owner);
  void SetDestination(glm::vec3 position);

  bool queued_ = false;  // took or shares one of the station's waiting points
};

}  // namespace game
