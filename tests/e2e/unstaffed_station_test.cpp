// A station open with no chef once took the only waiter to the counter for good: its food was
// ordered, nobody cooked it, and the waiter who took the meal waited there while every other
// guest went unserved. A food that no chef cooks is not ordered now, and a meal whose cook left
// waits without holding a waiter: the restaurant keeps serving.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/save_store.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScene = fs::path(CONTENT_DIR) / "scenes" / "restaurant.json";

// A game past the tutorial: the fry station with a chef, one waiter at work, and the burger
// station bought but given no chef.
void SaveWithAnUnstaffedStation(const test::TempFolder& folder) {
  engine::SaveStore store(folder / "save.db");
  store.SetInt("Tutoll", 12);
  store.SetBool("slot.fry.slotGameSlot", true);
  store.SetInt("FryyCount", 1);
  store.SetBool("slot.burger.slotGameSlot", true);
  store.SetInt("BurgerrCount", 1);
  store.SetIntList("staff.fry", {1});
  store.SetInt("TatalChef", 1);
  store.SetIntList("staff.waiters", {1});
  store.SetInt("TotalWaiter", 1);
}

nlohmann::json Play(const test::TempFolder& folder, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> arguments = {
      "--headless", "--scene", kScene.string(), "--save",    (folder / "save.db").string(),
      "--seed",     "5",       "--json",        "--seconds", "600"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  test::GameProcess game(folder.path(), arguments);
  EXPECT_EQ(game.ExitCode(), 0) << game.output();
  const std::string& out = game.standardOutput();
  const std::size_t start = out.rfind("\n{");
  return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1), nullptr,
                               false);
}

TEST(UnstaffedStation, AStationWithNoChefLeavesTheWaiterToServeTheOtherFoods) {
  const test::TempFolder folder;
  SaveWithAnUnstaffedStation(folder);
  const nlohmann::json summary = Play(folder);
  ASSERT_TRUE(summary.is_object());
  EXPECT_GE(summary["customersPaid"].get<int>(), 15) << "ten minutes of guests paid";
  EXPECT_EQ(summary["customersTurnedAway"].get<int>(), 0);
}

}  // namespace
