// A station unlocked as a player does it, through the real buttons of the default restaurant:
// the unlock button opens the purchase panel, its Buy button unlocks the station, the design
// event is sent, and after a restart the station stands and its unlock button is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

const std::string kScene = std::string(CONTENT_DIR) + "/scenes/restaurant.json";

std::string WriteScript(const test::TempFolder& folder, const char* name, const std::string& text) {
  const std::filesystem::path path = folder / name;
  std::ofstream(path) << text;
  return path.string();
}

std::vector<std::string> Arguments(const test::TempFolder& folder, const std::string& script) {
  return {"--headless", "--scene", kScene,      "--save", (folder / "save.db").string(),
          "--input",    script,    "--seconds", "3",      "--json"};
}

// The summary: the last line of standard output that is a JSON object (log lines go to standard
// error, and the two pipes may come in interleaved within a line).
nlohmann::json Summary(const std::string& output) {
  std::istringstream lines(output);
  nlohmann::json summary = nlohmann::json::object();
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line.front() == '{') summary = nlohmann::json::parse(line, nullptr, false);
  return summary.is_object() ? summary : nlohmann::json::object();
}

std::string Click(double t, const std::string& ui) {
  std::ostringstream s;
  s << "{\"t\": " << t << ", \"press\": {\"ui\": \"" << ui << "\"}}\n"
    << "{\"t\": " << t + 0.1 << ", \"release\": {\"ui\": \"" << ui << "\"}}\n";
  return s.str();
}

TEST(UnlockRun, AStationBoughtWithItsButtonsStandsAfterARestart) {
  const test::TempFolder folder;
  // The fry station: the one that a new game's tutorial asks for, and so the one that answers.
  const std::string unlock = "Canvas/Kitchen Panel/Fry Slot Unlock";
  const std::string buy = WriteScript(
      folder, "buy.jsonl", Click(0.5, unlock) + Click(1.0, "Purchase Canvas/Fry Slot Panel/Buy"));
  {
    test::GameProcess game(folder.path(), Arguments(folder, buy));
    ASSERT_EQ(game.ExitCode(), 0) << game.output();
    const nlohmann::json summary = Summary(game.standardOutput());
    EXPECT_EQ(summary.value("gemsStart", -1.0), 20.0) << game.output();
    EXPECT_EQ(summary.value("gemsEnd", -1.0), 10.0)
        << "the tutorial's fee on the first fry station, priced 0: " << game.output();
    std::ifstream events(folder / "analytics" / "analytics.jsonl");
    const std::string logged((std::istreambuf_iterator<char>(events)),
                             std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("Fry Station"), std::string::npos) << logged;
  }
  {
    // The station is there to press on, and its unlock button is not.
    const std::string station =
        WriteScript(folder, "station.jsonl",
                    "{\"t\": 0.5, \"press\": {\"object\": \"Fry Station\"}}\n"
                    "{\"t\": 0.6, \"release\": [540, 300]}\n");
    test::GameProcess game(folder.path(), Arguments(folder, station));
    EXPECT_EQ(game.ExitCode(), 0) << game.output();
    EXPECT_EQ(Summary(game.standardOutput()).value("gemsEnd", -1.0), 10.0) << game.output();
  }
  {
    const std::string again = WriteScript(folder, "again.jsonl", Click(0.5, unlock));
    test::GameProcess game(folder.path(), Arguments(folder, again));
    EXPECT_EQ(game.ExitCode(), 1) << "the unlock button is gone: " << game.output();
  }
}

}  // namespace
