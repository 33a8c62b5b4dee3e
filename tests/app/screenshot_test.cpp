// The game binary with a scene file, in a window on a private X server: it runs three seconds
// of game time, writes a screenshot, and the test looks at the floor, the money label and the
// locked button. Without a display the same command runs headless.
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "png_image.h"
#include "support/game_process.h"
#include "support/temp_folder.h"
#include "xvfb.h"

namespace {

const std::filesystem::path kScene = std::filesystem::path(FIXTURE_DIR) / "window_scene.json";
// Colours and places from the scene file, at the window's 540 x 960 (half the reference size).
const glm::vec3 kFloor{0.25f, 0.55f, 0.30f};
const glm::vec3 kBar{0.10f, 0.10f, 0.18f};
const glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
const glm::vec3 kButton{1.0f, 0.6f, 0.2f};

TEST(GameScreenshot, ShowsTheFloorTheMoneyLabelAndADimmedLockedButton) {
  test::Xvfb server;
  if (!server.ok()) GTEST_SKIP() << server.error();
  const test::TempFolder folder;
  const std::string png = (folder / "out.png").string();
  test::GameProcess game(folder.path(),
                         {"--scene", kScene.string(), "--seconds", "3", "--screenshot", png,
                          "--save", (folder / "save.db").string()},
                         {{"DISPLAY", server.display()}});
  ASSERT_EQ(game.ExitCode(), 0) << game.output();

  test::PngImage image;
  ASSERT_TRUE(image.Load(png)) << game.output();
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);

  // Not one flat colour: sky, floor, agents, bar, text.
  const glm::vec3 corner = image.At(0, 0);
  EXPECT_GT(image.Count(0, 0, image.width, image.height,
                        [&](glm::vec3 p) { return !test::Near(p, corner); }),
            image.width * image.height / 2);

  // The camera looks at the middle of the floor.
  EXPECT_TRUE(test::IsShadeOf(image.At(270, 480), kFloor));
  EXPECT_TRUE(test::IsShadeOf(image.At(100, 700), kFloor));

  // The money label: 300 x 60 pixels in the middle of the 90 pixels high bar.
  const int area = 300 * 60;
  EXPECT_GT(image.Count(120, 15, 420, 75, [](glm::vec3 p) { return test::Near(p, kWhite, 0.1f); }),
            area / 50);
  EXPECT_GT(image.Count(120, 15, 420, 75, [](glm::vec3 p) { return test::Near(p, kBar); }),
            area / 3);
  EXPECT_EQ(image.Count(0, 0, 540, 10, [](glm::vec3 p) { return test::Near(p, kWhite, 0.1f); }), 0);

  // The locked button is drawn, darker than its colour: 250 x 70 pixels, 80 pixels above the
  // bottom.
  const glm::vec3 button = image.At(270, 960 - 80);
  EXPECT_FALSE(test::Near(button, kButton, 0.1f));
  EXPECT_GT(button.x, button.z + 0.2f) << "orange, dimmed";
  EXPECT_LT(button.x, 0.9f);
}

TEST(GameWindow, ClosesCleanlyOnSigterm) {
  test::Xvfb server;
  if (!server.ok()) GTEST_SKIP() << server.error();
  const test::TempFolder folder;
  // The window runs until told to stop; it is told once its scene runs.
  test::GameProcess game(folder.path(),
                         {"--scene", kScene.string(), "--save", (folder / "save.db").string()},
                         {{"DISPLAY", server.display()}});
  ASSERT_TRUE(game.WaitForLine("Scene window_scene runs")) << game.output();
  game.Signal(SIGTERM);
  const auto status = game.Wait();
  ASSERT_TRUE(status) << "the window did not close: " << game.output();
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by the signal instead of by itself";
  EXPECT_EQ(WEXITSTATUS(*status), 0) << game.output();
}

TEST(GameScreenshot, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
  const test::TempFolder folder;
  test::GameProcess game(
      folder.path(),
      {"--scene", kScene.string(), "--seconds", "1", "--save", (folder / "save.db").string()},
      {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}});
  EXPECT_EQ(game.ExitCode(), 0) << game.output();
  EXPECT_NE(game.output().find("No display"), std::string::npos) << game.output();
  EXPECT_NE(game.output().find("frames"), std::string::npos) << game.output();
}

}  // namespace
