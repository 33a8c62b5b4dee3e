/*
 * Remembers the balances at the start of a run and, at its end, reports them beside the final
 * ones, with the service counts and the agents' states. BeginSummary has to run first: until it
 * does, the starting balances read as zero. The counts are read from the running scene, the
 * balances from its save store, and both have a stand-by for when no scene is running.
 */
#include "game_summary.h"

#include "game_audit.h"

#include "agents/ai.h"
#include "core/save/scene_save.h"
#include "core/scene/scene_manager.h"
#include "economy/game_data.h"
#include "onboarding/tutorial.h"
#include "service/service_counts.h"
#include "service/table_manager.h"

namespace game {

namespace {

struct Start {
  double money = 0.0;
  float gems = 0.0f;
};

// One record for the whole process, made on first use; a second BeginSummary overwrites it.
Start& StartValues() {
  static Start start;
  return start;
}

// The scene's counts; all zero for a scene where nothing has happened yet.
ServiceCounts CountsOf(engine::Scene* scene) {
  // The counts are returned as a copy, so a caller's figures stay fixed while the scene goes on
  // counting.
  const ServiceCounts* counts = scene ? scene->FindSystem<ServiceCounts>() : nullptr;
  return counts ? *counts : ServiceCounts{};
}

// The run's store, which every scene it runs is handed; a fresh game's with no scene running.
const engine::SaveStore& StoreOf(engine::Scene* scene) {
  // Since it is never destroyed, the reference returned below stays valid even while the process
  // shuts down.
  static const engine::SaveStore* none = new engine::SaveStore();  // never destroyed
  return scene ? engine::SaveOf(*scene) : *none;
}

}  // namespace

void BeginSummary() {
  // The saved balances are the truth at any moment, whatever scene is running.
  const engine::SaveStore& store = StoreOf(engine::SceneManager::active());
  StartValues() = Start{GameData::Money(store), GameData::Gem(store)};
}

// Some keys are not always there: "tutorial" needs a tutorial instance, and "staff", "tables" and
// "stateHash" need a running scene. A reader of the summary must allow for their absence.
nlohmann::json EndSummary() {
  engine::Scene* scene = engine::SceneManager::active();
  const ServiceCounts counts = CountsOf(scene);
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
  const engine::SaveStore& store = StoreOf(scene);
  summary["moneyEnd"] = GameData::Money(store);
  summary["gemsStart"] = StartValues().gems;
  summary["gemsEnd"] = GameData::Gem(store);
  // Made an object explicitly: a default json value is null, and would be written as null when
  // there are no agents.
  nlohmann::json states = nlohmann::json::object();
  int agents = 0;
  if (scene) {
    for (const auto& [name, count] : CountAgentStates(*scene)) {
      states[name] = count;
      // The total is the sum over the states: 3 agents in one and 2 in another give 5.
      agents += count;
    }
  }
  summary["agents"] = agents;
  summary["agentStates"] = states;
  if (const Tutorial* tutorial = Tutorial::instance.Get()) {
    // The current step, whether it still runs (its object hides itself at the end) and the
    // hints that the player sees.
    summary["tutorial"] = {{"step", tutorial->tutorialCount},
                           {"running", tutorial->gameObject().activeInHierarchy()},
                           {"hints", tutorial->ShownHints()}};
  }
  if (scene) {
    summary["staff"] = StaffAudit(*scene);
    summary["tables"] = TableAudit(*scene);
    summary["stateHash"] = StateHash(*scene);
  }
  return summary;
}

std::map<std::string, int> CountAgentStates(const engine::Scene& scene) {
  // A name enters the map with its first agent, so a state that no agent is in has no entry rather
  // than a 0. The map keeps the names sorted, which gives the summary a steady order.
  std::map<std::string, int> counts;
  for (const AI* agent : scene.FindObjectsOfType<AI>())
    ++counts[std::string(StateName(agent->activeOrder.get()))];
  return counts;
}

// Uses the same StateName as CountAgentStates, so a name returned for an agent matches a key
// there.
std::string AgentStateName(const engine::GameObject& object) {
  const AI* agent = object.GetComponent<AI>();
  return agent ? std::string(StateName(agent->activeOrder.get())) : std::string();
}

std::vector<std::string> ServiceLines(engine::Scene& scene) {
  const ServiceCounts counts = CountsOf(&scene);
  std::vector<std::string> lines;
  lines.push_back("customers: " + std::to_string(counts.customersArrived) + " came, " +
                  std::to_string(counts.customersServed) + " served, " +
                  std::to_string(counts.customersPaid) + " paid, " +
                  std::to_string(counts.customersGone) + " gone");
  // The cast drops the fraction for display: 12.75 is shown as 12, while EndSummary reports the
  // full value.
  lines.push_back("kitchen: " + std::to_string(counts.foodsCooked) + " cooked; money credited " +
                  std::to_string(static_cast<long long>(counts.moneyCredited)));
  // The dispatcher's line is left out when there is no TableManager, so the result has two or
  // three lines.
  if (const TableManager* manager = TableManager::Instance())
    lines.push_back("dispatcher: " + std::to_string(manager->meals.size()) + " meals, " +
                    std::to_string(manager->payList.size()) + " payments, " +
                    std::to_string(manager->cleanList.size()) + " cleanings waiting; " +
                    std::to_string(manager->waiter.size()) + " waiters free");
  return lines;
}

}  // namespace game
