// The chef's two states of the cooking cycle: standing at the bench until the cook time has run
// out, and putting the cooked food on the counter.
#pragma once

#include "agents/ai.h"
#include "agents/state_machine.h"

namespace game {

class BenchController;

// Cooks at the agent's bench for the agent's cook time, in the pose of the bench's food. The
// bench is freed when the cooking ends (only while the chef still has a station: a chef picked
// up while cooking has already given its bench back). Leaving with more orders queued, the chef
// shows the food in its hands.
class CookState : public AIState, public StateStuff::FirstInstance<CookState> {
 public:
  CookState() = default;

  engine::Ref<BenchController> _benchController;
  float _cookTimer = 0.0f;

  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "CookState"; }

 private:
  void SetPose(AI& owner, bool on);
};

// Puts a copy of the held food on the counter; lasts one frame.
class DropTheFood : public AIState {
 public:
  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "DropTheFood"; }
};

}  // namespace game
