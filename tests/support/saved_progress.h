// What a save of the shipped restaurant holds of a player's progress, read straight from the
// store: the two boards, the five rosters, the purchase counts, the unlocks and the balances. A
// level-n icon or staff member stands for 2^(n-1) purchases, so a save that lost or doubled
// nobody counts as many staff as it says were bought.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/save/save_store.h"

namespace test {

struct SavedProgress {
  static constexpr int kCells = 12;
  static constexpr const char* kBoards[2] = {"chef", "waiter"};
  static constexpr const char* kRosters[5] = {"staff.fry", "staff.burger", "staff.pizza",
                                              "staff.sushi", "staff.waiters"};
  // The unlock keys (BuySlot::key) of each kind, and the saved count of that kind.
  struct Kind {
    const char* count;
    std::vector<std::string> keys;
  };
  static std::vector<Kind> Kinds() {
    return {{"FryyCount", {"slot.fry.slot"}},
            {"BurgerrCount", {"slot.burger.slot"}},
            {"PizzaaCount", {"slot.pizza.slot"}},
            {"SushiiCount", {"slot.sushi.slot"}},
            {"TableeCount",
             {"slot.table.5.slot", "slot.table.6.slot", "slot.table.7.slot", "slot.table.8.slot"}}};
  }

  std::vector<int> board[2];  // each cell's level, 0 when its icon is not shown
  std::vector<int> rosters[5];
  int chefs = 0, waiters = 0;
  int unlockCounts = 0;  // the sum of the kinds' saved counts
  int unlocked = 0;      // unlocks saved as bought
  double money = 0, gems = 0;

  explicit SavedProgress(const std::filesystem::path& file) {
    engine::SaveStore store(file);
    for (int k = 0; k < 2; ++k)
      for (int i = 1; i <= kCells; ++i) {
        const std::string key = std::string("board.") + kBoards[k] + "." + std::to_string(i);
        board[k].push_back(store.GetBool(key + "midSlotEnable") ? store.GetInt(key + "midSlot")
                                                                : 0);
      }
    for (int r = 0; r < 5; ++r) rosters[r] = store.GetIntList(kRosters[r]);
    chefs = store.GetInt("TatalChef");
    waiters = store.GetInt("TotalWaiter");
    for (const Kind& kind : Kinds()) {
      unlockCounts += store.GetInt(kind.count);
      for (const std::string& key : kind.keys) unlocked += store.GetBool(key + "GameSlot") ? 1 : 0;
    }
    money = store.GetDouble("Money", 58.0);
    gems = store.GetFloat("Gem", 20.0f);
  }

  static long long Units(int level) { return level > 0 ? 1LL << (level - 1) : 0; }
  // The purchases that the boards and rosters stand for: chefs (the chefs' board and the four
  // kitchen rosters) and waiters.
  long long ChefUnits() const {
    long long sum = 0;
    for (int level : board[0]) sum += Units(level);
    for (int r = 0; r < 4; ++r)
      for (int level : rosters[r]) sum += Units(level);
    return sum;
  }
  long long WaiterUnits() const {
    long long sum = 0;
    for (int level : board[1]) sum += Units(level);
    for (int level : rosters[4]) sum += Units(level);
    return sum;
  }
};

}  // namespace test
