// Long runs of the whole game on the shipped restaurant with the invariant audit on (--audit):
// a soak of a steady player and a monkey of random input, each followed by a restart that must
// bring back exactly the progress the run ended with; and the audit itself, which must refuse a
// save whose staff do not add up.
//
// SOAK_HOURS sets the soak's length in game hours (24 for the long run; 3 game minutes when
// unset) and MONKEY_EVENTS the monkey's number of input events (100000 for the long run; 3000
// when unset). The sanitizer build runs them too. A long run takes longer than ctest waits for a
// test: run the test program itself (tests/e2e_tests --gtest_filter='LongRun.*').
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/save_store.h"
#include "support/game_process.h"
#include "support/play_scripts.h"
#include "support/saved_progress.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kScene = std::string(CONTENT_DIR) + "/scenes/restaurant.json";

struct GameRun {
  int exitCode = -1;
  nlohmann::json summary;
  std::string output;
};

// The summary: the last line of standard output that is a JSON object.
nlohmann::json SummaryOf(const std::string& out) {
  std::istringstream lines(out);
  nlohmann::json summary = nlohmann::json::object();
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line.front() == '{') summary = nlohmann::json::parse(line, nullptr, false);
  return summary.is_object() ? summary : nlohmann::json::object();
}

// A run of seconds with the audit on, played by input (command-line arguments; none: nobody).
GameRun Play(const test::TempFolder& folder, const std::vector<std::string>& input,
             double seconds) {
  std::vector<std::string> arguments = {"--headless",
                                        "--audit",
                                        "--json",
                                        "--scene",
                                        kScene,
                                        "--save",
                                        (folder / "save.db").string(),
                                        "--seed",
                                        "7",
                                        "--seconds",
                                        std::to_string(seconds)};
  arguments.insert(arguments.end(), input.begin(), input.end());
  test::GameProcess game(folder.path(), arguments);
  GameRun run;
  // A long run takes its time: a quarter of its game time on top of the usual wait, for the
  // sanitizer build, which runs a soak at about 8 x real time.
  run.exitCode =
      game.ExitCode(test::kGameTimeout + std::chrono::seconds(static_cast<long long>(seconds / 4)));
  run.summary = SummaryOf(game.standardOutput());
  run.output = game.output();
  return run;
}

std::vector<std::string> ScriptArguments(const test::TempFolder& folder,
                                         const test::PlayScript& script) {
  const fs::path path = folder / "play.jsonl";
  std::ofstream(path) << script.text;
  return {"--input", path.string()};
}

// Money and gems enough for the boards to fill, merge and empty, and for every unlock.
void GiveGenerousBalances(const test::TempFolder& folder) {
  engine::SaveStore store(folder / "save.db");
  store.SetDouble("Money", 200000.0);
  store.SetFloat("Gem", 500.0f);
}

double FromEnvironment(const char* name, double fallback) {
  const char* text = std::getenv(name);
  const double value = text ? std::atof(text) : 0.0;
  return value > 0.0 ? value : fallback;
}

// A run that the audit passed, and a restart after it that finds the same progress; the save
// counts as many staff as were bought and as many unlocks as were paid for.
void ExpectSoundRunAndRestart(const test::TempFolder& folder, const GameRun& run,
                              const char* what) {
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  const nlohmann::json& audit = run.summary["audit"];
  EXPECT_EQ(audit["violations"], 0) << audit.dump(1);
  EXPECT_GE(audit["checks"].get<int>(), 1);
  EXPECT_GE(audit["staffChecks"].get<int>(), 1) << "a quiet moment came now and then";

  const test::SavedProgress saved(folder / "save.db");
  EXPECT_EQ(saved.ChefUnits(), saved.chefs);
  EXPECT_EQ(saved.WaiterUnits(), saved.waiters);
  EXPECT_EQ(saved.unlocked, saved.unlockCounts);

  const GameRun restart = Play(folder, {}, 2.0);
  ASSERT_EQ(restart.exitCode, 0) << restart.output.substr(0, 4000);
  EXPECT_EQ(restart.summary["audit"]["progressHashStart"], audit["progressHashEnd"])
      << "the save reopens to the progress that the run ended with";
  std::printf(
      "%s: %.0f game s in %.1f wall s (x%.0f), %d checks, %d staff checks, %d deferred; %d chefs, "
      "%d waiters, %d unlocks bought, %d customers paid\n",
      what, run.summary["gameSeconds"].get<double>(), run.summary["wallSeconds"].get<double>(),
      run.summary["speedup"].get<double>(), audit["checks"].get<int>(),
      audit["staffChecks"].get<int>(), audit["staffDeferred"].get<int>(), saved.chefs,
      saved.waiters, saved.unlockCounts, run.summary["customersPaid"].get<int>());
}

TEST(LongRun, ASoakOfTheRobotPlayingKeepsEveryInvariantAndRestartsAsItEnded) {
  const double seconds = FromEnvironment("SOAK_HOURS", 180.0 / 3600.0) * 3600.0;
  const test::TempFolder folder;
  GiveGenerousBalances(folder);
  const GameRun run = Play(folder, test::PlayerArguments(folder.path(), seconds), seconds);
  ExpectSoundRunAndRestart(folder, run, "soak");
  if (HasFatalFailure()) return;
  const test::SavedProgress saved(folder / "save.db");
  EXPECT_GT(saved.chefs, 1) << "the player bought chefs";
  EXPECT_GT(saved.waiters, 0) << "the player bought waiters";
  EXPECT_GT(run.summary["customersPaid"].get<int>(), 0) << "the staff served";
}

// The monkey on a save of each kind: a new game (the tutorial running, the starting balances),
// and a progressed one (the robot's ten minutes on generous balances: staff on both boards and
// at the stations, unlocks bought, the tutorial done).
TEST(LongRun, AMonkeyOfRandomInputKeepsEveryInvariantAndRestartsAsItEnded) {
  const int events = static_cast<int>(FromEnvironment("MONKEY_EVENTS", 3000));
  for (const bool progressed : {false, true}) {
    SCOPED_TRACE(progressed ? "a progressed save" : "a new game");
    const test::TempFolder folder;
    if (progressed) {
      GiveGenerousBalances(folder);
      const GameRun robot = Play(folder, test::PlayerArguments(folder.path(), 600.0), 600.0);
      ASSERT_EQ(robot.exitCode, 0) << robot.output.substr(0, 4000);
      ASSERT_GT(test::SavedProgress(folder / "save.db").unlocked, 0)
          << "the robot unlocked something";
    }
    const test::PlayScript script = test::MonkeyScript(events, 31);
    const GameRun run = Play(folder, ScriptArguments(folder, script), script.seconds);
    ExpectSoundRunAndRestart(folder, run,
                             progressed ? "monkey on a progressed save" : "monkey on a new game");
  }
}

// A save that says three chefs were bought while the board and rosters hold none: the audit
// says so, and the run fails.
TEST(LongRun, TheAuditFailsARunWhoseStaffDoNotAddUp) {
  const test::TempFolder folder;
  {
    engine::SaveStore store(folder / "save.db");
    store.SetInt("TatalChef", 3);
  }
  const GameRun run = Play(folder, {}, 61.0);
  EXPECT_EQ(run.exitCode, 3) << run.output.substr(0, 4000);
  EXPECT_NE(run.output.find("3 chefs bought, but the board and rosters hold 0"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.summary["audit"]["violations"], 2)
      << "at the minute and at the end: " << run.summary["audit"].dump();
}

// A placed staff member stays in its station's roster while it is carried, until it is let go,
// so a game that ends during the carry (a quit, or a kill after the next commit) still has it.
TEST(LongRun, AGameThatEndsWhileAPlacedChefIsCarriedKeepsTheChef) {
  const test::TempFolder folder;
  GiveGenerousBalances(folder);
  {
    std::vector<std::string> arguments = {
        "--headless", "--json", "--scene",   kScene, "--save",  (folder / "save.db").string(),
        "--seed",     "7",      "--seconds", "90",   "--input", FIXTURE_DIR "/board_play.jsonl"};
    test::GameProcess game(folder.path(), arguments);
    ASSERT_EQ(game.ExitCode(), 0) << game.output();
  }
  const test::PlayScript carry{
      "{\"t\": 1.0, \"press\": {\"object\": \"Chef(Clone)\"}}\n"
      "{\"t\": 1.2, \"move\": [540, 900]}\n",
      2.0};
  const GameRun run = Play(folder, ScriptArguments(folder, carry), carry.seconds);
  EXPECT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  const test::SavedProgress saved(folder / "save.db");
  EXPECT_EQ(saved.ChefUnits(), saved.chefs) << "the carried chef is in no record";
}

}  // namespace
