// Input scripts played into the game program: their presses reach buttons and selectable
// objects through the device and the pointer layer, and bad scripts stop the game with the
// file and line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

const std::filesystem::path kScene = std::filesystem::path(FIXTURE_DIR) / "input_scene.json";

std::vector<std::string> Headless(const test::TempFolder& folder, const std::string& script,
                                  const char* seconds) {
  return {"--headless", "--scene", kScene.string(), "--save", (folder / "save.db").string(),
          "--input",    script,    "--seconds",     seconds};
}

std::string WriteScript(const test::TempFolder& folder, const std::string& text) {
  const std::filesystem::path path = folder / "script.jsonl";
  std::ofstream(path) << text;
  return path.string();
}

// The log lines of interest, in the order they came.
std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> found;
  for (const char* line : {"Hello pressed", "Crate selected", "Crate released"})
    for (std::size_t at = output.find(line); at != std::string::npos;
         at = output.find(line, at + 1))
      found.push_back(std::to_string(at) + " " + line);
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    return std::stoul(a) < std::stoul(b);
  });
  for (std::string& f : found) f = f.substr(f.find(' ') + 1);
  return found;
}

TEST(InputScriptRun, PressesReachTheSceneThroughThePointerLayer) {
  const test::TempFolder folder;
  test::GameProcess game(folder.path(),
                         Headless(folder, FIXTURE_DIR "/input_scene_play.jsonl", "2"));
  ASSERT_EQ(game.ExitCode(), 0) << game.output();
  // A click on the button by name, a touch that selects the crate and lets go of it elsewhere,
  // a click on the button by pixels, and a press beside it that is released on it (no click).
  EXPECT_EQ(Lines(game.output()), (std::vector<std::string>{"Hello pressed", "Crate selected",
                                                            "Crate released", "Hello pressed"}))
      << game.output();
}

TEST(InputScriptRun, ABadScriptIsRefusedBeforeAnythingRuns) {
  const test::TempFolder folder;
  struct Case {
    std::string script;
    std::string message;
  };
  const std::string written =
      WriteScript(folder, "{\"t\": 1, \"press\": [1, 1]}\n{\"t\": 0.5, \"key\": \"a\"}\n");
  // Files that never end or never start: read whole, they would fill the memory or wait for ever.
  const std::string fifo = (folder / "no-writer.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = (folder / "huge.jsonl").string();
  { std::ofstream(huge) << "{\"t\": 1, \"key\": \"a\"}\n"; }
  std::filesystem::resize_file(huge, (std::uintmax_t{64} << 20) + 1);  // sparse: costs no disk
  for (const Case& c :
       {Case{(folder / "missing.jsonl").string(), "missing.jsonl: the input script cannot be read"},
        Case{written, "input script " + written + ":2: \"t\" goes backwards"},
        Case{"/dev/zero", "/dev/zero: not a regular file"},
        Case{"/dev/urandom", "/dev/urandom: not a regular file"},
        Case{fifo, fifo + ": not a regular file"},
        Case{folder.path().string(), ": not a regular file"},
        Case{huge, huge + ": larger than 64 MiB"}}) {
    SCOPED_TRACE(c.script);
    test::GameProcess game(folder.path(), Headless(folder, c.script, "1"));
    EXPECT_EQ(game.ExitCode(), 2) << game.output();
    EXPECT_NE(game.output().find(c.message), std::string::npos) << game.output();
    EXPECT_EQ(game.output().find("runs"), std::string::npos)
        << "no scene started: " << game.output();
  }
}

TEST(InputScriptRun, ATargetThatNamesNothingStopsTheRun) {
  const test::TempFolder folder;
  const std::string script =
      WriteScript(folder, "{\"t\": 0.5, \"press\": {\"ui\": \"Canvas/Goodbye\"}}\n");
  test::GameProcess game(folder.path(), Headless(folder, script, "5"));
  EXPECT_NE(game.ExitCode(), 0) << game.output();
  EXPECT_NE(
      game.output().find(
          script + ":1: no active UI element \"Canvas/Goodbye\" in the scene \"input_scene\""),
      std::string::npos)
      << game.output();
  EXPECT_EQ(game.output().find("Summary"), std::string::npos) << "the run stopped there";
}

}  // namespace
