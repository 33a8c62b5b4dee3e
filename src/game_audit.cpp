/*
 * Reports on a running scene without changing it. The two audits count where staff and tables
 * stand and leave the judgement to the reader of the JSON. The two hashes feed chosen values one
 * by one into a Fingerprint, so the order of the calls and of the scene's objects is part of the
 * result. StateHash covers the moment, including where agents stand; ProgressHash covers what the
 * player has achieved.
 */
#include "game_audit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "agents/ai.h"
#include "agents/table_controller.h"
#include "board/slot.h"
#include "board/slot_save.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/scene.h"
#include "economy/buy_slot.h"
#include "economy/game_data.h"
#include "kitchen/build_controller.h"
#include "kitchen/chef_controller.h"
#include "kitchen/drag_manager.h"
#include "kitchen/save_and_load.h"
#include "onboarding/tutorial.h"
#include "service/table_manager.h"

namespace game {

namespace {

// Works on its own copy, so a roster keeps its order. Sorted lists compare by content: {3, 1} and
// {1, 3} come out the same.
std::vector<int> Sorted(std::vector<int> levels) {
  std::sort(levels.begin(), levels.end());
  return levels;
}

// What the roster would bring back at the next start: the stored list, or the scene's seed
// while nothing is stored.
std::vector<int> RestoredLevels(const SaveAndLoad& roster, const engine::SaveStore& store) {
  // A stored list wins even when it is empty; the seed counts only without a key or a record.
  if (!roster.myKey.empty() && store.HasKey(roster.myKey)) return store.GetIntList(roster.myKey);
  return roster.startLevels;
}

bool IsStaff(const AI& agent) { return agent.isChef || agent.isWaiter; }

// A customer holds its table from taking it until it has paid; a leaving customer still names
// the table, which is cleaned and offered again meanwhile.
bool HoldsTable(const AI& agent) { return !IsStaff(agent) && agent.myTable.Get() && !agent.payed; }

}  // namespace

// Puts each staff agent that has a ChefController into exactly one group: at a station, carried or
// unattached. The station is tested first, so an agent that still names one counts there even
// during a drag.
nlohmann::json StaffAudit(engine::Scene& scene) {
  std::map<const Station*, std::vector<int>> staffOf;
  int unattached = 0, carried = 0;
  for (const AI* agent : scene.FindObjectsOfType<AI>()) {
    if (!IsStaff(*agent)) continue;
    const auto* controller = agent->gameObject().GetComponent<ChefController>();
    if (!controller) continue;
    if (const Station* station = agent->myBuild.Get()) {
      staffOf[station].push_back(controller->level);
    } else if (const auto* handle = agent->gameObject().GetComponent<DragManager>();
               controller->drag || (handle && handle->drag)) {
      // Either drag flag is enough, the controller's or that of the DragManager, which may be
      // absent.
      ++carried;
    } else {
      ++unattached;
    }
  }
  nlohmann::json stations = nlohmann::json::object();
  const engine::SaveStore& store = engine::SaveOf(scene);
  for (BuildController* station : scene.FindObjectsOfType<BuildController>()) {
    nlohmann::json entry;
    // The lookup creates an empty list for a station nobody works at, so its entry still appears.
    // Together the three sorted lists let actual staff, roster and next start be compared
    // directly.
    entry["staff"] = Sorted(staffOf[station]);
    const auto* roster = station->gameObject().GetComponent<SaveAndLoad>();
    entry["roster"] = roster ? Sorted(roster->levels) : std::vector<int>{};
    entry["restored"] = roster ? Sorted(RestoredLevels(*roster, store)) : std::vector<int>{};
    stations[station->gameObject().name()] = entry;
  }
  return {{"stations", stations}, {"carried", carried}, {"unattached", unattached}};
}

// The level a board cell holds, or 0 for an empty one. Until the cell's record is loaded, the
// store is asked instead of the cell: with slotKey "a", "amidSlotEnable" true and "amidSlot" 3
// give 3, and a false flag gives 0 whatever level is stored.
int HeldLevel(const Slot& cell) {
  const auto* record = cell.gameObject().GetComponent<SlotSave>();
  if (record && !record->loaded()) {
    const engine::SaveStore& store = engine::SaveOf(cell.scene());
    return store.GetBool(record->slotKey + "midSlotEnable", false)
               ? store.GetInt(record->slotKey + "midSlot", 0)
               : 0;
  }
  // The level field alone does not prove that the cell is filled; the shown icon does.
  return cell.iconShown() ? cell.level : 0;
}

// Counts listings and holders per table, then compares both maps. In a consistent scene freeTwice,
// heldTwice and freeAndHeld are 0. Without a TableManager nothing counts as free.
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
    // Adds listings, while freeTwice adds tables: one table listed three times gives free 3 and
    // freeTwice 1.
    free += count;
    freeTwice += count > 1;
    freeAndHeld += heldCount.count(table) > 0;
  }
  for (const auto& [table, count] : heldCount) {
    // Counts tables and not customers: two customers at one table give held 1 and heldTwice 1.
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

namespace {

// FNV-1a, 64 bits: stable across runs and builds, unlike std::hash.
class Fingerprint {
 public:
  void Add(std::string_view text) {
    // The unsigned type keeps bytes above 127 from being sign-extended into the upper bits of the
    // hash.
    for (unsigned char c : text) hash_ = (hash_ ^ c) * 0x100000001b3ULL;
    hash_ = (hash_ ^ 0xff) * 0x100000001b3ULL;  // ends each part, so "ab","c" differs from "a","bc"
  }
  void Add(double value, double unit) {
    // Rounds to whole steps of the unit, so tiny float differences mostly vanish: 12.344 and
    // 12.341 at 0.01 both become 1234.
    const long long steps = std::llround(value / unit);
    Add(std::to_string(steps == 0 ? 0 : steps));  // no "-0"
  }
  // Padded with zeros to 16 digits, plus the terminator, so that hashes have equal length.
  std::string Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::string StateHash(engine::Scene& scene) {
  Fingerprint f;
  const engine::SaveStore& store = engine::SaveOf(scene);
  f.Add(GameData::Money(store), 0.01);
  f.Add(GameData::Gem(store), 0.01);
  for (const SaveAndLoad* roster : scene.FindObjectsOfType<SaveAndLoad>()) {
    f.Add(roster->myKey);
    // Levels go in roster order here, so the same staff in another order changes this hash, unlike
    // ProgressHash.
    for (int level : roster->levels) f.Add(level, 1);
  }
  // The boards' cells, the unlocks and the tutorial's step, hidden view's panel included.
  for (const auto& object : scene.objects()) {
    if (object->isTemplate()) continue;
    // An empty cell adds -1, which keeps it apart from a shown icon of level 0.
    if (const auto* cell = object->GetComponent<Slot>())
      f.Add(cell->iconShown() ? cell->level : -1, 1);
    if (const auto* unlock = object->GetComponent<BuySlot>()) f.Add(unlock->Bought() ? 1 : 0, 1);
    if (const auto* tutorial = object->GetComponent<Tutorial>()) f.Add(tutorial->tutorialCount, 1);
  }
  for (const AI* agent : scene.FindObjectsOfType<AI>()) {
    f.Add(agent->gameObject().name());
    f.Add(StateName(agent->activeOrder.get()));
    const glm::vec3 p = agent->transform().position();
    for (float c : {p.x, p.y, p.z}) f.Add(c, 0.01);
  }
  return f.Hex();
}

// Leaves out agents and the tutorial's step, so staff and customers walking about do not change
// it. Cells go through HeldLevel, so one not yet loaded counts with its saved level.
std::string ProgressHash(engine::Scene& scene) {
  Fingerprint f;
  const engine::SaveStore& store = engine::SaveOf(scene);
  f.Add(GameData::Money(store), 0.01);
  f.Add(GameData::Gem(store), 0.01);
  for (int count :
       {GameData::TotalChef(store), GameData::TotalWaiter(store), GameData::Fry_Count(store),
        GameData::Burger_Count(store), GameData::Pizza_Count(store), GameData::Sushi_Count(store),
        GameData::Table_Count(store)})
    f.Add(count, 1);
  // A bought slot hides its button for good.
  ForEachLive<BuySlot>(scene, [&](const BuySlot& slot) {
    // The key ties the state to its slot, so buying a different slot gives different input.
    f.Add(slot.key);
    f.Add(slot.gameObject().activeSelf() ? "locked" : "bought");
  });
  ForEachLive<Slot>(scene, [&](const Slot& cell) { f.Add(HeldLevel(cell), 1); });
  ForEachLive<SaveAndLoad>(scene, [&](const SaveAndLoad& roster) {
    f.Add(roster.myKey);
    // Sorted, since the order in which staff joined is no progress.
    for (int level : Sorted(roster.levels)) f.Add(level, 1);
  });
  return f.Hex();
}

}  // namespace game
