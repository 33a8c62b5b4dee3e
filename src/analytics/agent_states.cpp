/*
 * Turns the state object an agent is working on into a fixed name, then tallies those names over a
 * scene. StateName tests the object's dynamic type against one class after another, and
 * CountAgentStates calls it for each agent the scene finds. Both only read the agents.
 */
#include "analytics/agent_states.h"

#include "agents/go_samewhere_state.h"
#include "agents/idle_state.h"
#include "core/scene/scene.h"
#include "kitchen/cook_states.h"
#include "service/customer_states.h"
#include "service/waiter_states.h"

namespace game {

namespace {

template <class S>
bool Is(const AIState* state) {
  // Also matches classes derived from S, so in StateName the first match wins: a subclass of a
  // listed state needs its test before its base's.
  return dynamic_cast<const S*>(state) != nullptr;
}

}  // namespace

const char* StateName(const AIState* state) {
  if (!state) return "none";
  if (Is<IdleState>(state)) return "IdleState";
  if (Is<GoSamewhereState>(state)) return "GoSamewhereState";
  if (Is<CookState>(state)) return "CookState";
  if (Is<DropTheFood>(state)) return "DropTheFood";
  if (Is<MealOrderState>(state)) return "MealOrderState";
  if (Is<EatState>(state)) return "EatState";
  if (Is<PayState>(state)) return "PayState";
  if (Is<CustomerExitState>(state)) return "CustomerExitState";
  if (Is<SitDownState>(state)) return "SitDownState";
  if (Is<TakePlateState>(state)) return "TakePlateState";
  if (Is<DropPlateState>(state)) return "DropPlateState";
  if (Is<GetPaidState>(state)) return "GetPaidState";
  if (Is<LoadCoinsState>(state)) return "LoadCoinsState";
  if (Is<CleanState>(state)) return "CleanState";
  if (Is<WaiterCompletedAllOrder>(state)) return "WaiterCompletedAllOrder";
  return "other";
}

std::map<std::string, int> CountAgentStates(const engine::Scene& scene) {
  std::map<std::string, int> counts;
  // A missing entry starts at 0, so two cooking agents and one without an order give CookState 2
  // and none 1; states nobody is in have no entry.
  for (const AI* agent : scene.FindObjectsOfType<AI>()) ++counts[StateName(agent->activeOrder.get())];
  return counts;
}

}  // namespace game
