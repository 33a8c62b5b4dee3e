// An input script played in the window, on a private X server: its presses reach the scene's
// button and selectable crate through the window's device, as in a headless run.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/game_process.h"
#include "support/temp_folder.h"
#include "xvfb.h"

namespace {

// The scene and script of the end-to-end input test, shared rather than copied.
const std::filesystem::path kFixtures =
    std::filesystem::path(FIXTURE_DIR).parent_path().parent_path() / "e2e" / "fixtures";

TEST(GameWindow, PlaysAnInputScriptThroughTheWindowsDevice) {
  test::Xvfb server;
  if (!server.ok()) GTEST_SKIP() << server.error();
  const test::TempFolder folder;
  test::GameProcess game(folder.path(),
                         {"--scene", (kFixtures / "input_scene.json").string(), "--input",
                          (kFixtures / "input_scene_play.jsonl").string(), "--seconds", "2.5",
                          "--save", (folder / "save.db").string()},
                         {{"DISPLAY", server.display()}});
  ASSERT_EQ(game.ExitCode(), 0) << game.output();
  const std::string& out = game.output();
  ASSERT_EQ(out.find("No display"), std::string::npos) << "ran headless: " << out;
  const std::size_t hello = out.find("Hello pressed");
  const std::size_t selected = out.find("Crate selected");
  const std::size_t released = out.find("Crate released");
  ASSERT_NE(hello, std::string::npos) << out;
  EXPECT_LT(hello, selected) << out;
  EXPECT_LT(selected, released) << out;
  EXPECT_NE(out.find("Hello pressed", released), std::string::npos)
      << "the click by pixels: " << out;
}

}  // namespace
