#include "game_audit.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "agents/ai.h"
#include "agents/table_controller.h"
#include "core/save/save_store.h"
#include "core/scene/scene.h"
#include "kitchen/build_controller.h"
#include "kitchen/chef_controller.h"
#include "kitchen/save_and_load.h"
#include "service/table_manager.h"

namespace game {

namespace {

std::vector<int> Sorted(std::vector<int> levels) {
  std::sort(levels.begin(), levels.end());
  return levels;
}

// What the roster would bring back at the next start: the stored list, or the scene's seed
// while nothing is stored.
std::vector<int> RestoredLevels(const SaveAndLoad& roster, const engine::SaveStore& store) {
  if (!roster.myKey.empty() && store.HasKey(roster.myKey)) return store.GetIntList(roster.myKey);
  return roster.startLevels;
}

bool IsStaff(const AI& agent) { return agent.isChef || agent.isWaiter; }

// A customer holds its table from taking it until it has paid; a leaving customer still names
// the table, which is cleaned and offered again meanwhile.
bool HoldsTable(const AI& agent) { return !IsStaff(agent) && agent.myTable.Get() && !agent.payed; }

}  // namespace

nlohmann::json StaffAudit(engine::Scene& scene) {
  std::map<const Station*, std::vector<int>> staffOf;
  int unattached = 0;
  for (const AI* agent : scene.FindObjectsOfType<AI>()) {
    if (!IsStaff(*agent)) continue;
    const auto* controller = agent->gameObject().GetComponent<ChefController>();
    if (!controller) continue;
    if (const Station* station = agent->myBuild.Get()) {
      staffOf[station].push_back(controller->level);
    } else {
      ++unattached;
    }
  }
  nlohmann::json stations = nlohmann::json::object();
  const engine::SaveStore& store = engine::SaveStore::Current();
  for (BuildController* station : scene.FindObjectsOfType<BuildController>()) {
    nlohmann::json entry;
    entry["staff"] = Sorted(staffOf[station]);
    const auto* roster = station->gameObject().GetComponent<SaveAndLoad>();
    entry["roster"] = roster ? Sorted(roster->levels) : std::vector<int>{};
    entry["restored"] = roster ? Sorted(RestoredLevels(*roster, store)) : std::vector<int>{};
    stations[station->gameObject().name()] = entry;
  }
  return {{"stations", stations}, {"unattached", unattached}};
}

nlohmann::json TableAudit(engine::Scene& scene) {
  std::map<const TableController*, int> freeCount;
  if (const TableManager* manager = TableManager::Instance())
    for (const auto& table : manager->tables)
      if (const TableController* t = table.Get()) ++freeCount[t];
  std::map<const TableController*, int> heldCount;
  for (const AI* agent : scene.FindObjectsOfType<AI>())
    if (HoldsTable(*agent)) ++heldCount[agent->myTable.Get()];
  int free = 0, freeTwice = 0, held = 0, heldTwice = 0, freeAndHeld = 0;
  for (const auto& [table, count] : freeCount) {
    free += count;
    freeTwice += count > 1;
    freeAndHeld += heldCount.count(table) > 0;
  }
  for (const auto& [table, count] : heldCount) {
    ++held;
    heldTwice += count > 1;
  }
  return {{"tables", static_cast<int>(scene.FindObjectsOfType<TableController>().size())},
          {"free", free},
          {"freeTwice", freeTwice},
          {"held", held},
          {"heldTwice", heldTwice},
          {"freeAndHeld", freeAndHeld}};
}

}  // namespace game
