#include "game_summary.h"

#include "agents/ai.h"
#include "analytics/agent_states.h"
#include "analytics/service_counts.h"
#include "core/scene/scene_manager.h"
#include "economy/game_data.h"

namespace game {

namespace {

struct Start {
  float money = 0.0f;
  float gems = 0.0f;
};

Start& StartValues() {
  static Start start;
  return start;
}

}  // namespace

void BeginSummary() {
  ServiceCounts::Reset();
  // The saved balances are the truth at any moment, whatever scene is running.
  StartValues() = Start{GameData::Money(), GameData::Gem()};
}

nlohmann::json EndSummary() {
  const ServiceCounts& counts = ServiceCounts::Get();
  nlohmann::json summary;
  summary["customersArrived"] = counts.customersArrived;
  summary["customersServed"] = counts.customersServed;
  summary["customersPaid"] = counts.customersPaid;
  summary["customersGone"] = counts.customersGone;
  summary["customersTurnedAway"] = counts.customersTurnedAway;
  summary["foodsCooked"] = counts.foodsCooked;
  summary["paymentsCredited"] = counts.paymentsCredited;
  summary["moneyCredited"] = counts.moneyCredited;
  summary["gemsSent"] = counts.gemsSent;
  summary["tablesCleaned"] = counts.tablesCleaned;
  summary["moneyStart"] = StartValues().money;
  summary["moneyEnd"] = GameData::Money();
  summary["gemsStart"] = StartValues().gems;
  summary["gemsEnd"] = GameData::Gem();
  nlohmann::json states = nlohmann::json::object();
  int agents = 0;
  if (const engine::Scene* scene = engine::SceneManager::active()) {
    for (const auto& [name, count] : CountAgentStates(*scene)) {
      states[name] = count;
      agents += count;
    }
  }
  summary["agents"] = agents;
  summary["agentStates"] = states;
  return summary;
}

}  // namespace game
