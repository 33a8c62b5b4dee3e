// Saved records that the game can hold are used as they are, at the edges of their ranges too;
// a roster of a station that is not unlocked stays in the save until the station opens.
// (Records out of range are damage: damaged_save_test.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/save_store.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kScene = std::string(CONTENT_DIR) + "/scenes/restaurant.json";

struct GameRun {
  int exitCode = -1;
  nlohmann::json summary;
  std::string output;
};

GameRun Play(const test::TempFolder& folder) {
  test::GameProcess game(folder.path(),
                         {"--headless", "--audit", "--json", "--scene", kScene, "--save",
                          (folder / "save.db").string(), "--seconds", "2"});
  GameRun run;
  run.exitCode = game.ExitCode();
  run.output = game.output();
  std::istringstream lines(game.standardOutput());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line.front() == '{')
      run.summary = nlohmann::json::parse(line, nullptr, false);
  return run;
}

void ExpectUsedAsSaved(const GameRun& run) {
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("is damaged"), std::string::npos) << run.output;
  ASSERT_TRUE(run.summary.is_object()) << run.output;
  EXPECT_EQ(run.summary["audit"]["violations"], 0) << run.output;
}

TEST(SavedRecords, RecordsAtTheEdgesOfWhatTheGameHoldsAreUsed) {
  test::TempFolder folder;
  {
    engine::SaveStore store(folder / "save.db");
    store.SetDouble("Money", 777.0);
    store.SetInt("TatalChef", 1 << 30);  // the most a count holds: a level-31 staff member
    store.SetInt("TotalWaiter", 0);
    store.SetInt("FryyCount", 0);
    store.SetInt("Tutoll", 12);
    store.SetInt("game.lastCommitTime", 0);
    store.SetBool("board.chef.1midSlotEnable", true);
    store.SetInt("board.chef.1midSlot", 31);
    store.SetBool("board.chef.2midSlotEnable", false);
    store.SetInt("board.chef.2midSlot", 0);
    store.SetIntList("staff.fry", {});
  }
  const GameRun run = Play(folder);
  ExpectUsedAsSaved(run);
  EXPECT_EQ(run.summary["moneyStart"], 777.0);
  engine::SaveStore store(folder / "save.db");
  EXPECT_EQ(store.GetInt("board.chef.1midSlot"), 31);
  EXPECT_EQ(store.GetInt("TatalChef"), 1 << 30);
}

TEST(SavedRecords, ARosterOfAStationNotUnlockedIsKeptUntilTheStationOpens) {
  test::TempFolder folder;
  {
    engine::SaveStore store(folder / "save.db");
    store.SetInt("TatalChef", 3);
    store.SetIntList("staff.burger", {1, 2});  // the burger station is not unlocked
  }
  ExpectUsedAsSaved(Play(folder));
  {
    engine::SaveStore store(folder / "save.db");
    EXPECT_EQ(store.GetIntList("staff.burger"), (std::vector<int>{1, 2}));
    store.SetBool("slot.burger.slotGameSlot", true);
    store.SetInt("BurgerrCount", 1);
  }
  const GameRun opened = Play(folder);
  ExpectUsedAsSaved(opened);
  const nlohmann::json& station = opened.summary["staff"]["stations"]["Burger Station"];
  EXPECT_EQ(station["staff"], (nlohmann::json{1, 2})) << opened.summary["staff"].dump();
}

}  // namespace
