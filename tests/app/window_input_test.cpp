// An input script played in the window, on a private X server: its presses reach the scene's
// button and selectable crate through the window's device, as in a headless run.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "png_image.h"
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

// A scripted F1 opens the debug overlay as the keyboard's does: the screenshot with it differs
// from the one without in a block of pixels.
TEST(GameWindow, AScriptedF1OpensTheDebugOverlay) {
  test::Xvfb server;
  if (!server.ok()) GTEST_SKIP() << server.error();
  const test::TempFolder folder;
  const std::string script = (folder / "f1.jsonl").string();
  std::ofstream(script) << "{\"t\": 0.1, \"key\": \"F1\"}\n";
  const std::string window = (std::filesystem::path(FIXTURE_DIR) / "window_scene.json").string();
  test::PngImage shot[2];
  for (int withKey = 0; withKey < 2; ++withKey) {
    const std::string png = (folder / ("shot" + std::to_string(withKey) + ".png")).string();
    std::vector<std::string> args{
        "--scene",      window, "--seconds", "0.5",
        "--screenshot", png,    "--save",    (folder / "save.db").string()};
    if (withKey) args.insert(args.end(), {"--input", script});
    test::GameProcess game(folder.path(), args, {{"DISPLAY", server.display()}});
    ASSERT_EQ(game.ExitCode(), 0) << game.output();
    ASSERT_TRUE(shot[withKey].Load(png)) << game.output();
  }
  int differ = 0;
  for (int y = 0; y < shot[0].height; ++y)
    for (int x = 0; x < shot[0].width; ++x)
      differ += test::Near(shot[0].At(x, y), shot[1].At(x, y)) ? 0 : 1;
  EXPECT_GT(differ, 100 * 100) << "no overlay drawn";
}

}  // namespace
