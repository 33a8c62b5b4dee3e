// The waiter's job states, which the dispatcher puts between the walks of a job: fetching a
// plate at the counter and putting it on the table, taking a payment to the cashier, cleaning a
// table, and the closing state of every job.
#pragma once

#include "agents/ai.h"

namespace game {

class TableManager;

// Waits at the counter for the job's food. Should the food no longer be able to come (its
// station lost its last chef and none is ready), the waiter hands the job back to the dispatcher,
// which keeps it until the food can come, and goes back to wait for other work.
class TakePlateState : public AIState {
 public:
  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "TakePlateState"; }

 private:
  void GiveTheJobBack(AI& _owner, TableManager& manager);
  bool gaveBack_ = false;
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
