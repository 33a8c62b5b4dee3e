/*
 * Builds the list of checks for a save in two passes over the scenes. The first pass adds up what
 * all the scenes bring, their staff seeds and unlocks, because the tutorial rule and the staff
 * rule need the totals. The second adds each scene's own rules, after the ones that hold for the
 * whole game.
 */
#include "game_save_rules.h"

#include <string>

#include "board/slot_save.h"
#include "economy/buy_slot.h"
#include "economy/game_data.h"
#include "economy/saved_records.h"
#include "kitchen/save_and_load.h"
#include "onboarding/tutorial.h"

namespace game {
namespace {

// Templates are skipped. The pointers belong to the scene's objects, so they must not be kept
// longer than those.
template <typename T>
std::vector<const T*> ComponentsOf(const engine::Scene& scene) {
  std::vector<const T*> found;
  for (const auto& object : scene.objects())
    if (!object->isTemplate())
      if (const T* component = object->GetComponent<T>()) found.push_back(component);
  return found;
}

// Every staff member a save holds was bought or came with a scene's seed (merges only make
// fewer): a scene's shown icons and roster entries together are at most the staff purchases
// and every seed of every scene (a seed is saved once its station changes).
engine::SaveValueRule StaffCountRule(const engine::Scene& scene, long long seeds) {
  std::vector<std::string> cells, rosters;
  for (const SlotSave* record : ComponentsOf<SlotSave>(scene))
    if (!record->slotKey.empty()) cells.push_back(record->slotKey);
  for (const SaveAndLoad* roster : ComponentsOf<SaveAndLoad>(scene))
    if (!roster->myKey.empty()) rosters.push_back(roster->myKey);
  engine::SaveValueRule rule;
  // The keys and the scene's name are captured by value, so the check does not need the scene when
  // it runs later.
  rule.check = [cells, rosters, seeds,
                scene = scene.name()](const engine::SavedValues& save) -> std::string {
    long long held = 0;
    for (const std::string& cell : cells)
      held += save.Bool(cell + "midSlotEnable").value_or(false) ? 1 : 0;
    for (const std::string& roster : rosters)
      if (const std::vector<int>* levels = save.IntList(roster))
        held += static_cast<long long>(levels->size());
    // A missing counter counts as 0. The first operand is widened so that the sum is not made in
    // int, where two large counters could overflow.
    const long long bought = static_cast<long long>(save.Int("TatalChef").value_or(0)) +
                             save.Int("TotalWaiter").value_or(0);
    // Example: 3 shown icons and 2 roster entries make 5 held; with 2 chefs and 1 waiter bought
    // and 2 seeds the limit is 5, so the save passes, and a sixth would fail.
    if (held <= bought + seeds) return {};
    return "the scene " + scene + " holds " + std::to_string(held) + " staff, but " +
           std::to_string(bought) + " were bought and " + std::to_string(seeds) +
           " come with the scenes";
  };
  return rule;
}

void Append(std::vector<engine::SaveValueRule>& to, std::vector<engine::SaveValueRule> more) {
  for (auto& rule : more) to.push_back(std::move(rule));
}

}  // namespace

std::vector<engine::SaveValueRule> SavedRecordRules(
    const std::vector<const engine::Scene*>& scenes) {
  std::vector<engine::SaveValueRule> rules = SavedBalanceRules();
  Append(rules, SavedCountRules());
  long long seeds = 0;
  int unlocks = 0;
  for (const engine::Scene* scene : scenes) {
    for (const SaveAndLoad* roster : ComponentsOf<SaveAndLoad>(*scene))
      seeds += static_cast<long long>(roster->startLevels.size());
    unlocks += static_cast<int>(ComponentsOf<BuySlot>(*scene).size());
  }
  rules.push_back(Tutorial::StepRule(Tutorial::kLastStep + unlocks));
  for (const engine::Scene* scene : scenes) {
    Append(rules, CellRecordRules(*scene));
    Append(rules, RosterRecordRules(*scene));
    Append(rules, UnlockRecordRules(*scene));
    // The seeds of all scenes are passed, not just this scene's, so the limit is the same for
    // every scene.
    rules.push_back(StaffCountRule(*scene, seeds));
  }
  return rules;
}

}  // namespace game
