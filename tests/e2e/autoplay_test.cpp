// The player robot (--autoplay) on the shipped restaurant from a fresh save, headless: in its
// first minutes it buys chefs and waiters, merges, places staff at stations, unlocks a station
// and a table, and never takes money or gems below zero; a second run of the same seed ends in
// the same state, and so does a replay of the first run's recorded input. With the tutorial
// switched on it follows the hints to the tutorial's end.
//
// Each run plays AUTOPLAY_MINUTES game minutes (5 when unset; CI runs it so, a person sets 60).
#include <gtest/gtest.h>

#include <cstdlib>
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

std::string Seconds() {
  const char* minutes = std::getenv("AUTOPLAY_MINUTES");
  const int n = minutes ? std::max(1, std::atoi(minutes)) : 5;
  return std::to_string(60 * n);
}

struct RobotRun {
  nlohmann::json summary;
  std::string output;
};

// A run on a save of its own in folder; extra: --autoplay, --record FILE or --input FILE.
RobotRun Play(const test::TempFolder& folder, const std::vector<std::string>& extra,
              const fs::path& scene = kScene) {
  std::vector<std::string> arguments = {
      "--headless", "--scene", scene.string(), "--save", (folder / "save.db").string(),
      "--seconds",  Seconds(), "--seed",       "3",      "--json"};
  arguments.push_back("--verbose");  // the game's diagnostic lines, which the test reads
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  test::GameProcess game(folder.path(), arguments);
  EXPECT_EQ(game.ExitCode(), 0) << game.output();
  const std::string& out = game.standardOutput();
  const std::size_t start = out.rfind("\n{");
  RobotRun run{
      nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1), nullptr, false),
      game.output()};
  EXPECT_TRUE(run.summary.is_object()) << out;
  return run;
}

bool Unlocked(engine::SaveStore& store, const std::string& slot) {
  return store.GetBool("slot." + slot + ".slotGameSlot");
}

TEST(Autoplay, ARobotPlaysTheFirstMinutesAsAPlayerWouldAndRepeatsItsGame) {
  const test::TempFolder first, second, replay;
  const fs::path recording = first / "robot.jsonl";
  const RobotRun played = Play(first, {"--autoplay", "--record", recording.string()});
  {
    engine::SaveStore store(first / "save.db");
    EXPECT_GT(store.GetInt("TatalChef"), 1) << "chefs bought";
    EXPECT_GT(store.GetInt("TotalWaiter"), 0) << "waiters bought";
    EXPECT_FALSE(store.GetIntList("staff.fry").empty()) << "chefs placed at the fry station";
    EXPECT_FALSE(store.GetIntList("staff.waiters").empty()) << "waiters placed at their station";
    bool station = false, table = false;
    for (const char* s : {"burger", "pizza", "sushi"}) station = station || Unlocked(store, s);
    for (int t = 5; t <= 8; ++t) table = table || Unlocked(store, "table." + std::to_string(t));
    EXPECT_TRUE(station) << "a station unlocked";
    EXPECT_TRUE(table) << "a table unlocked";
  }
  EXPECT_NE(played.output.find("Merge icon ici"), std::string::npos) << "icons merged";
  EXPECT_GT(played.summary["customersPaid"].get<int>(), 0);
  EXPECT_GE(played.summary["moneyEnd"].get<double>(), 0.0);
  EXPECT_GE(played.summary["gemsEnd"].get<double>(), 0.0);
  EXPECT_EQ(played.summary["staff"]["unattached"], 0) << played.summary["staff"].dump();
  const std::string hash = played.summary["stateHash"];

  EXPECT_EQ(Play(second, {"--autoplay"}).summary["stateHash"], hash)
      << "the same seed plays the same game";
  EXPECT_EQ(Play(replay, {"--input", recording.string()}).summary["stateHash"], hash)
      << "the recorded robot replays into the same state";
}

// The shipped restaurant with its tutorial switched on: from step 0, and watching the board's
// first cells where the scene names none.
fs::path SceneWithTutorial(const test::TempFolder& folder) {
  std::ifstream in(kScene);
  nlohmann::json scene = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
  const auto cell = [](const char* panel, int i) {
    return std::string("Canvas/") + panel + " Panel/Cell " + std::to_string(i);
  };
  for (nlohmann::json& object : scene["objects"]) {
    if (object.value("name", "") != "Tutorial") continue;
    nlohmann::json& fields = object["components"][0]["fields"];
    fields["tutorialCount"] = 0;
    const nlohmann::json wiring = {
        {"merge1", cell("Kitchen", 1) + "/Icon"},
        {"merge2", cell("Kitchen", 2) + "/Icon"},
        {"slot1", {{"object", cell("Kitchen", 1)}, {"component", "Slot"}}},
        {"slot2", {{"object", cell("Kitchen", 2)}, {"component", "Slot"}}},
        {"merge3", cell("Restaurant", 1) + "/Icon"}};
    for (const auto& [field, value] : wiring.items())
      if (!fields.contains(field)) fields[field] = value;
  }
  const fs::path path = folder / "scene.json";
  std::ofstream(path) << scene.dump(1);
  return path;
}

TEST(Autoplay, WithTheTutorialOnTheRobotFollowsItsHintsToItsEnd) {
  const test::TempFolder folder;
  const RobotRun played = Play(folder, {"--autoplay"}, SceneWithTutorial(folder));
  engine::SaveStore store(folder / "save.db");
  EXPECT_EQ(store.GetInt("Tutoll"), 12) << played.output.substr(0, 3000);
  EXPECT_TRUE(Unlocked(store, "burger")) << "the station the first hint points at";
  EXPECT_GE(played.summary["gemsEnd"].get<double>(), 0.0);
}

}  // namespace
