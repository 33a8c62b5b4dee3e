// The game binary with a scene file, in a window on a private X server: it runs three seconds
// of game time, writes a screenshot, and the test looks at the floor, the money label and the
// locked button. Without a display the same command runs headless.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "png_image.h"
#include "run_game.h"
#include "xvfb.h"

namespace {

const std::filesystem::path kScene = std::filesystem::path(__FILE__).parent_path() / "fixtures" / "window_scene.json";
// Colours and places from the scene file, at the window's 540 x 960 (half the reference size).
const glm::vec3 kFloor{0.25f, 0.55f, 0.30f};
const glm::vec3 kBar{0.10f, 0.10f, 0.18f};
const glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
const glm::vec3 kButton{1.0f, 0.6f, 0.2f};

std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("screenshot_test_" + std::to_string(getpid()) + "_" + name);
}

TEST(GameScreenshot, ShowsTheFloorTheMoneyLabelAndADimmedLockedButton) {
  test::Xvfb server;
  if (!server.ok()) GTEST_SKIP() << server.error();
  const auto png = TempPath("out.png");
  const auto save = TempPath("save.db");
  // Under the address sanitizer, leak checks are off for the windowed child: the desktop-bus and
  // X libraries that SDL loads keep allocations to the end and are unloaded before the check,
  // so no suppression can name them. The headless runs check the game's own memory.
  const std::string environment =
      "DISPLAY=" + server.display() + " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"";
  const auto result = test::RunGameWith(environment, "--scene '" + kScene.string() +
                                        "' --seconds 3 --screenshot '" + png.string() + "' --save '" + save.string() + "'");
  std::filesystem::remove(save);
  ASSERT_EQ(result.exitCode, 0) << result.output;

  test::PngImage image;
  ASSERT_TRUE(image.Load(png.string())) << result.output;
  std::filesystem::remove(png);
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);

  // Not one flat colour: sky, floor, agents, bar, text.
  const glm::vec3 corner = image.At(0, 0);
  EXPECT_GT(image.Count(0, 0, image.width, image.height, [&](glm::vec3 p) { return !test::Near(p, corner); }),
            image.width * image.height / 2);

  // The camera looks at the middle of the floor.
  EXPECT_TRUE(test::IsShadeOf(image.At(270, 480), kFloor));
  EXPECT_TRUE(test::IsShadeOf(image.At(100, 700), kFloor));

  // The money label: 300 x 60 pixels in the middle of the 90 pixels high bar.
  const int area = 300 * 60;
  EXPECT_GT(image.Count(120, 15, 420, 75, [](glm::vec3 p) { return test::Near(p, kWhite, 0.1f); }), area / 50);
  EXPECT_GT(image.Count(120, 15, 420, 75, [](glm::vec3 p) { return test::Near(p, kBar); }), area / 3);
  EXPECT_EQ(image.Count(0, 0, 540, 10, [](glm::vec3 p) { return test::Near(p, kWhite, 0.1f); }), 0);

  // The locked button is drawn, darker than its colour: 250 x 70 pixels, 80 pixels above the bottom.
  const glm::vec3 button = image.At(270, 960 - 80);
  EXPECT_FALSE(test::Near(button, kButton, 0.1f));
  EXPECT_GT(button.x, button.z + 0.2f) << "orange, dimmed";
  EXPECT_LT(button.x, 0.9f);
}

TEST(GameScreenshot, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
  const auto save = TempPath("headless.db");
  const auto result = test::RunGameWith("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
                                        "--scene '" + kScene.string() + "' --seconds 1 --save '" + save.string() + "'");
  std::filesystem::remove(save);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("No display"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("frames"), std::string::npos) << result.output;
}

}  // namespace
