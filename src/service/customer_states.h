// The states of a customer's visit, queued all at once by the spawner: after the walk to its
// table the customer orders (MealOrderState), eats (EatState), pays (PayState), walks to the
// exit and disappears (CustomerExitState). The customer holds its table from its creation until
// a waiter has cleaned the table after it left.
#pragma once

#include "agents/ai.h"
#include "agents/job_records.h"
#include "agents/state_machine.h"
#include "core/scene/component.h"

namespace game {

// Sits down, shows its order and registers the meal job; waits, without a time limit, until a
// waiter has put the plate on the table. A customer that finds nothing to order (no bench open)
// gives its table back and leaves.
class MealOrderState : public AIState {
 public:
  engine::Ref<AI> ai;
  int ordered = -1;         // the entry of the dispatcher's food list ordered; -1: none
  float orderTimer = 0.0f;  // set on entry; nothing reads it

  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "MealOrderState"; }
};

// Eats for the customer's eating time, then hides the food on the served plate.
class EatState : public AIState {
 public:
  engine::Ref<AI> _ia;
  float _eatingTime = 0.0f;

  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "EatState"; }
};

// Shows money on the table and registers the payment job; waits until a waiter took it. On
// leaving, the customer registers its table's cleaning job.
class PayState : public AIState {
 public:
  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "PayState"; }
};

// At the exit: ends at once; leaving it destroys the customer.
class CustomerExitState : public AIState {
 public:
  void EnterState(AI& _owner) override;
  void ExitState(AI& _owner) override;
  void UpdateState(AI& _owner) override;
  std::string_view Name() const override { return "CustomerExitState"; }
};

// A state that does nothing; no visit uses it.
class SitDownState : public AIState {
 public:
  void EnterState(AI&) override {}
  void ExitState(AI&) override {}
  void UpdateState(AI&) override {}
  std::string_view Name() const override { return "SitDownState"; }
};

// Components without behaviour, kept for scenes that carry them.
class Customer : public engine::Behaviour {
 public:
  engine::Ref<AI> worker;
  MealList meal;
  PayList pay;
  void Visit(engine::FieldVisitor& v) override;
};

class CallWaiter : public engine::Behaviour {};

class TaskManager : public engine::Behaviour {};

}  // namespace game
