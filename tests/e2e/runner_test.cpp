// The game program run headless, each run with a folder of its own for its save and data.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/save_store.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

// The summary: the last line of standard output.
nlohmann::json LastLineJson(const std::string& output) {
  // Trailing newlines go first: with "a\n{...}\n" the last newline would otherwise be the one
  // found below, leaving an empty text to parse.
  std::string text = output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // With a single line rfind gives npos, and npos + 1 wraps to 0, so the whole text is parsed.
  // Output that does not end in JSON makes parse throw, which fails the test.
  return nlohmann::json::parse(text.substr(text.rfind('\n') + 1));
}

std::vector<std::string> Headless(const test::TempFolder& folder,
                                  std::vector<std::string> options) {
  options.insert(options.begin(), {"--headless", "--save", (folder / "save.db").string()});
  return options;
}

TEST(HeadlessRunner, SixtySecondsAreThirtySixHundredFrames) {
  const test::TempFolder folder;
  test::GameProcess game(folder.path(), Headless(folder, {"--seconds", "60", "--json"}));
  // An assertion, so that a failed run shows its output here instead of a parse error from the
  // next line.
  ASSERT_EQ(game.ExitCode(), 0) << game.output();
  const auto summary = LastLineJson(game.standardOutput());
  EXPECT_EQ(summary["frames"], 3600);
  EXPECT_NEAR(summary["gameSeconds"].get<double>(), 60.0, 1e-3);  // 3600 steps of a float 1/60
}

TEST(HeadlessRunner, TheStateHashRepeatsForTheSameSeedAndDiffersForAnother) {
  // Each call makes a new folder, so the second run with seed 5 starts without the save that the
  // first one left; a shared save could change the hash.
  auto hash = [](const char* seed) {
    const test::TempFolder folder;
    test::GameProcess game(folder.path(),
                           Headless(folder, {"--seconds", "90", "--json", "--seed", seed, "--scene",
                                             CONTENT_DIR "/scenes/restaurant_demo.json"}));
    // ASSERT_EQ cannot stand here: it returns no value, and this lambda returns a string.
    EXPECT_EQ(game.ExitCode(), 0) << game.output();
    return LastLineJson(game.standardOutput())["stateHash"].get<std::string>();
  };
  const std::string first = hash("5");
  // Guards the comparison below, since two empty hashes would also be equal.
  EXPECT_EQ(first.size(), 16u);
  EXPECT_EQ(hash("5"), first);
  EXPECT_NE(hash("6"), first);
}

TEST(HeadlessRunner, StepOptionChangesTheFrameCount) {
  const test::TempFolder folder;
  test::GameProcess game(folder.path(),
                         Headless(folder, {"--seconds", "10", "--step", "0.1", "--json"}));
  ASSERT_EQ(game.ExitCode(), 0) << game.output();
  EXPECT_EQ(LastLineJson(game.standardOutput())["frames"], 100);
}

TEST(HeadlessRunner, BadOptionsGetAClearMessageAndANonZeroExit) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const test::TempFolder folder;
  for (const Case& c : {Case{{"--bogus"}, "unknown option '--bogus'"},
                        Case{{"--headless", "--seconds"}, "--seconds needs a value"},
                        Case{{"--headless", "--seconds", "-3"}, "--seconds needs a number"},
                        Case{{"--headless", "--seconds", "ten"}, "not 'ten'"},
                        Case{{"--headless", "--step", "0"}, "--step needs a number"},
                        Case{{"--headless", "--seed", "-1"}, "--seed needs a whole number"},
                        // Values that would make a run do nothing, or mean something else.
                        Case{{"--headless", "--seconds", "1e18"}, "--seconds needs a number"},
                        Case{{"--headless", "--step", "1e-30"}, "--step needs a number"},
                        Case{{"--headless", "--save", ""}, "--save needs a path, not an empty one"},
                        Case{{"--headless", "--scene", ""}, "--scene needs a path"},
                        Case{{"--headless", "--seconds", "0x10"}, "not '0x10'"},
                        Case{{"--headless", "--seconds", " 5"}, "not ' 5'"},
                        Case{{"--headless", "--seconds", "5 "}, "not '5 '"},
                        Case{{"--headless", "--seconds", "+5"}, "not '+5'"},
                        Case{{"--headless", "--seconds", "007"}, "not '007'"},
                        Case{{"--headless", "--seconds", "nan"}, "not 'nan'"},
                        Case{{"--headless", "--step", "0x1p-4"}, "not '0x1p-4'"},
                        Case{{"--headless", "--seed", "0x10"}, "--seed needs a whole number"},
                        Case{{"--headless", "--seed", " 7"}, "--seed needs a whole number"},
                        // A size that wraps round an int, signs and padding.
                        Case{{"--headless", "--window", "4294967836x960"}, "not '4294967836x960'"},
                        Case{{"--headless", "--window", "540x4294968256"}, "not '540x4294968256'"},
                        Case{{"--headless", "--window", "+540x+960"}, "not '+540x+960'"},
                        Case{{"--headless", "--window", " 540x960"}, "not ' 540x960'"},
                        Case{{"--headless", "--window", "540x 960"}, "not '540x 960'"},
                        Case{{"--headless", "--window", "0540x960"}, "not '0540x960'"},
                        Case{{"--headless", "--window", "540x960x2"}, "not '540x960x2'"},
                        // Two players of one pointer.
                        Case{{"--headless", "--autoplay", "--input", "x.jsonl"},
                             "--autoplay and --input cannot both"}}) {
    SCOPED_TRACE(c.args.back());
    test::GameProcess game(folder.path(), c.args);
    EXPECT_EQ(game.ExitCode(), 2);
    EXPECT_NE(game.output().find(c.message), std::string::npos) << game.output();
  }
}

TEST(HeadlessRunner, HelpListsTheOptions) {
  const test::TempFolder folder;
  test::GameProcess game(folder.path(), {"--help"});
  EXPECT_EQ(game.ExitCode(), 0);
  for (const char* option :
       {"--headless", "--seconds", "--step", "--seed", "--scene", "--save", "--input", "--json"})
    EXPECT_NE(game.output().find(option), std::string::npos) << option;
  // Each option has one entry.
  std::set<std::string> listed;
  std::istringstream lines(game.output());
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  --", 0) == 0) {
      EXPECT_TRUE(listed.insert(line.substr(2, line.find(' ', 2) - 2)).second) << line;
    }
}

// The terminal shows what the player must see (here the damaged save the run started from), not
// the game's diagnostic prints, which --verbose shows too.
TEST(HeadlessRunner, TheTerminalShowsWarningsAndTheDiagnosticLinesOnlyWhenVerbose) {
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "by default");
    const test::TempFolder folder;
    engine::SaveStore(folder / "save.db").SetFloat("Money", -5.0f);  // one of ours, damaged
    std::vector<std::string> options{"--seconds", "1"};
    if (verbose) options.push_back("--verbose");
    test::GameProcess game(folder.path(), Headless(folder, options));
    ASSERT_EQ(game.ExitCode(), 0) << game.output();
    const std::string& out = game.output();
    EXPECT_NE(out.find("is damaged"), std::string::npos) << out;
    EXPECT_EQ(out.find("Load slot xx") != std::string::npos, verbose) << out;
  }
}

// A run without --seconds goes on until it is told to stop; SIGINT and SIGTERM end it cleanly,
// with the save store committed. The signal comes once the restaurant runs (its wallet has
// stored the balance by then), however long loading took.
TEST(HeadlessRunner, StopSignalsEndTheRunAndFlushTheSave) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
    // A new folder for each signal, so the Money key found at the end cannot come from the run
    // before.
    const test::TempFolder folder;
    test::GameProcess game(folder.path(), Headless(folder, {}));
    ASSERT_TRUE(game.WaitForLine("Scene Restaurant runs")) << game.output();
    game.Signal(signal);
    const auto status = game.Wait();
    ASSERT_TRUE(status) << "did not stop: " << game.output();
    // Must come before the exit code is read: WEXITSTATUS means something only for a process that
    // exited by itself.
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by the signal instead of by itself";
    EXPECT_EQ(WEXITSTATUS(*status), 0) << game.output();
    // Opened only after Wait has seen the game end, so the key is read from what the game left on
    // disk.
    engine::SaveStore store(folder / "save.db");
    EXPECT_TRUE(store.HasKey("Money")) << "the wallet's balance was committed at the end";
  }
}

// Its progress line says so, rather than counting towards an end it will never reach.
TEST(HeadlessRunner, ARunWithoutSecondsSaysItRunsUntilStopped) {
  const test::TempFolder folder;
  test::GameProcess game(folder.path(), Headless(folder, {}));
  ASSERT_TRUE(game.WaitForLine("progress: ")) << game.output();
  game.Signal(SIGINT);
  EXPECT_EQ(game.ExitCode(), 0) << game.output();
  const std::string& out = game.output();
  const std::size_t at = out.find("progress: ");
  const std::string line = out.substr(at, out.find('\n', at) - at);
  EXPECT_EQ(line.find(" of "), std::string::npos) << line;
  EXPECT_NE(line.find("until Ctrl+C"), std::string::npos) << line;
}

}  // namespace

namespace {

// SDL's offscreen and dummy drivers open a window nobody sees: the game takes them for no display
// and runs headless, saying so.
TEST(HeadlessRunner, AnInvisibleVideoDriverMeansNoDisplay) {
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    const test::TempFolder folder;
    test::GameProcess game(folder.path(), {"--seconds", "0.5"},
                           {{"SDL_VIDEODRIVER", driver},
                            {"DISPLAY", std::nullopt},
                            {"WAYLAND_DISPLAY", std::nullopt}});
    EXPECT_EQ(game.ExitCode(), 0) << game.output();
    EXPECT_NE(game.output().find("No display (only SDL's " + std::string(driver)),
              std::string::npos)
        << game.output();
    EXPECT_NE(game.output().find("running headless"), std::string::npos) << game.output();
    EXPECT_NE(game.output().find("Summary:"), std::string::npos) << game.output();
  }
}

}  // namespace
