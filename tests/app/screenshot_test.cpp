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

const std::filesystem::path kScene = std::filesystem::path(FIXTURE_DIR) / "window_scene.json";
// Colours and places from the scene file, at the window's 540 x 960 (half the reference size).
const glm::vec3 kFloor{0.25f, 0.55f, 0.30f};
const glm::vec3 kBar{0.10f, 0.10f, 0.18f};
const glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
const glm::vec3 kButton{1.0f, 0.6f, 0.2f};

// A file of this test in the temporary folder, removed when the test ends however it ends.
struct TempFile {
  explicit TempFile(const std::string& name)
      : path(std::filesystem::temp_directory_path() / ("screenshot_test_" + std::to_string(getpid()) + "_" + name)) {}
  ~TempFile() {
    std::error_code ignored;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix, ignored);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  std::string str() const { return path.string(); }
  std::filesystem::path path;
};

TEST(GameScreenshot, ShowsTheFloorTheMoneyLabelAndADimmedLockedButton) {
  test::Xvfb server;
  if (!server.ok()) GTEST_SKIP() << server.error();
  const TempFile png("out.png");
  const TempFile save("save.db");
  const auto result = test::RunGameWith("DISPLAY=" + server.display(), "--scene '" + kScene.string() +
                                        "' --seconds 3 --screenshot '" + png.str() + "' --save '" + save.str() + "'");
  ASSERT_EQ(result.exitCode, 0) << result.output;

  test::PngImage image;
  ASSERT_TRUE(image.Load(png.str())) << result.output;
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

TEST(GameWindow, ClosesCleanlyOnSigterm) {
  test::Xvfb server;
  if (!server.ok()) GTEST_SKIP() << server.error();
  const TempFile save("sigterm.db");
  // The window runs until told to stop; the shell stops it after two seconds. A window that did
  // not stop is killed after twenty more, which fails the test instead of hanging it.
  const std::string command = "DISPLAY=" + server.display() + " '" + GAME_BINARY +
                              "' --scene '" + kScene.string() + "' --save '" + save.str() +
                              "' & pid=$!; sleep 2; kill -TERM $pid; "
                              "for i in $(seq 200); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done; "
                              "kill -KILL $pid 2>/dev/null; wait $pid; echo \"exit $?\"";
  const auto run = test::RunShell(command);
  EXPECT_NE(run.output.find("exit 0"), std::string::npos) << run.output;
}

TEST(GameScreenshot, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
  const TempFile save("headless.db");
  const auto result = test::RunGameWith("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
                                        "--scene '" + kScene.string() + "' --seconds 1 --save '" + save.str() + "'");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("No display"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("frames"), std::string::npos) << result.output;
}

}  // namespace
