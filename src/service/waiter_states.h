// The waiter's job states, which the dispatcher puts between the walks of a job: fetching a
// plate at the counter and putting it on the table, taking a payment to the cashier, cleaning a
// table, and the closing state of every job.
#pragma once

#include "agents/ai.h"

namespace game {

class TakePlateState : public AIState {
 public:
  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "TakePlateState"; }
};

class DropPlateState : public AIState {
 public:
  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "DropPlateState"; }
};

class GetPaidState : public AIState {
 public:
  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "GetPaidState"; }
};

class LoadCoinsState : public AIState {
 public:
  float maxTime = 0.0f;  // time left at the cashier
  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "LoadCoinsState"; }
};

class CleanState : public AIState {
 public:
  float timerMax = 1.0f;  // time left to clean
  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "CleanState"; }
};

class WaiterCompletedAllOrder : public AIState {
 public:
  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "WaiterCompletedAllOrder"; }
};

}  // namespace game
