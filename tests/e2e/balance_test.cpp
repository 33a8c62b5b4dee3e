// The restaurant is what holds income back: ten game minutes of the shipped restaurant, from a
// save past the tutorial, pay more guests with one more table open, and more with staff of a
// higher level, than the same game without.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/save_store.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScene = fs::path(CONTENT_DIR) / "scenes" / "restaurant.json";

struct Restaurant {
  int tablesBought = 1;  // the tutorial's table 5 and then tables 6, 7, 8
  int chefLevel = 3;     // of the two chefs at each of the fry and burger stations
  int waiterLevel = 3;   // of the waiters
  int waiters = 6;
};

// A game past the tutorial with the fry and burger stations open and staffed.
void Prepare(const test::TempFolder& folder, const Restaurant& r) {
  engine::SaveStore store(folder / "save.db");
  store.SetInt("Tutoll", 12);
  store.SetBool("slot.fry.slotGameSlot", true);
  store.SetInt("FryyCount", 1);
  store.SetBool("slot.burger.slotGameSlot", true);
  store.SetInt("BurgerrCount", 1);
  for (int table = 5; table < 5 + r.tablesBought; ++table)
    store.SetBool("slot.table." + std::to_string(table) + ".slotGameSlot", true);
  store.SetInt("TableeCount", r.tablesBought);
  store.SetIntList("staff.fry", {r.chefLevel, r.chefLevel});
  store.SetIntList("staff.burger", {r.chefLevel, r.chefLevel});
  store.SetInt("TatalChef", 4);
  store.SetIntList("staff.waiters",
                   std::vector<int>(static_cast<std::size_t>(r.waiters), r.waiterLevel));
  store.SetInt("TotalWaiter", r.waiters);
}

// Guests paid in ten game minutes of the restaurant r.
int PaidInTenMinutes(const Restaurant& r) {
  const test::TempFolder folder;
  Prepare(folder, r);
  test::GameProcess game(
      folder.path(), {"--headless", "--scene", kScene.string(), "--save",
                      (folder / "save.db").string(), "--seed", "4", "--json", "--seconds", "600"});
  EXPECT_EQ(game.ExitCode(), 0) << game.output();
  const std::string& out = game.standardOutput();
  const std::size_t start = out.rfind("\n{");
  const nlohmann::json summary =
      nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
  EXPECT_TRUE(summary.is_object()) << out;
  return summary.is_object() ? summary.value("customersPaid", 0) : 0;
}

TEST(Balance, ATableUnlockSeatsMorePayingGuests) {
  const Restaurant five;
  Restaurant six = five;
  six.tablesBought = 2;
  const int withFive = PaidInTenMinutes(five);
  const int withSix = PaidInTenMinutes(six);
  EXPECT_GT(withFive, 50) << "ten minutes of guests paid";
  // a sixth table seats a tenth more guests at the least
  EXPECT_GE(withSix, withFive * 11 / 10) << "five tables paid " << withFive << ", six " << withSix;
}

TEST(Balance, HigherLevelStaffServeMoreGuests) {
  Restaurant slow;
  slow.chefLevel = slow.waiterLevel = 1;
  slow.tablesBought = 4;
  Restaurant fast = slow;
  fast.chefLevel = fast.waiterLevel = 4;
  const int withSlow = PaidInTenMinutes(slow);
  const int withFast = PaidInTenMinutes(fast);
  EXPECT_GT(withSlow, 50) << "ten minutes of guests paid";
  EXPECT_GE(withFast, withSlow * 12 / 10)
      << "level 1 staff paid " << withSlow << ", level 4 " << withFast;
}

}  // namespace
