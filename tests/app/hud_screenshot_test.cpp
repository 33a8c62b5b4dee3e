// The demo's HUD on a tall phone screen (1080 x 2340, taller than 16:9), drawn by the game in a
// window on a private X server after an input script pressed the settings button: the coin and
// the money label sit below the notch margin, and the settings panel shows its toggles, sound
// and music on, larger text off.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/ui/safe_area.h"
#include "png_image.h"
#include "support/game_process.h"
#include "support/temp_folder.h"
#include "xvfb.h"

namespace {

const glm::vec3 kGold{0.98f, 0.80f, 0.15f};
const glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
const glm::vec3 kToggleOn{0.2f, 0.7f, 0.35f};
const glm::vec3 kToggleOff{0.45f, 0.45f, 0.5f};

TEST(HudScreenshot, OnATallPhoneTheHudKeepsToTheSafeAreaAndTheSettingsPanelOpens) {
  test::Xvfb server("1080x2340x24");
  if (!server.ok()) GTEST_SKIP() << server.error();
  const test::TempFolder folder;
  const std::string png = (folder / "hud.png").string(), script = (folder / "press.jsonl").string();
  std::ofstream(script) << "{\"t\": 1.0, \"press\": {\"ui\": \"Canvas/Settings Button\"}}\n"
                           "{\"t\": 1.1, \"release\": {\"ui\": \"Canvas/Settings Button\"}}\n";
  const std::string scene = std::string(CONTENT_DIR) + "/scenes/restaurant_demo.json";
  test::GameProcess game(folder.path(),
                         {"--scene", scene, "--seconds", "2", "--window", "1080x2340", "--input",
                          script, "--screenshot", png, "--save", (folder / "save.db").string()},
                         {{"DISPLAY", server.display()}});
  ASSERT_EQ(game.ExitCode(), 0) << game.output();
  test::PngImage image;
  ASSERT_TRUE(image.Load(png)) << game.output();
  ASSERT_EQ(image.width, 1080);
  ASSERT_EQ(image.height, 2340);

  const int top = static_cast<int>(engine::SafeInsetsOf(1080, 2340).top);
  ASSERT_GT(top, 60) << "a tall screen has a notch margin";
  const auto gold = [](glm::vec3 p) { return test::Near(p, kGold, 0.12f); };
  const auto white = [](glm::vec3 p) { return test::Near(p, kWhite, 0.1f); };
  // The coin: left in the bar, wholly below the margin.
  EXPECT_GT(image.Count(0, top, 200, top + 200, gold), 2000);
  EXPECT_EQ(image.Count(0, 0, 1080, top, gold), 0);
  // The money label's digits, beside it and below the margin too.
  EXPECT_GT(image.Count(150, top, 510, top + 200, white), 300);
  EXPECT_EQ(image.Count(0, 0, 1080, top, white), 0);

  // The panel's rows, from the top down: sound and music switched on, larger text and
  // vibration off.
  const auto on = [](glm::vec3 p) { return test::Near(p, kToggleOn, 0.06f); };
  const auto off = [](glm::vec3 p) { return test::Near(p, kToggleOff, 0.06f); };
  const int x0 = 690, x1 = 850;
  const int rows[] = {840, 990, 1140, 1290};
  EXPECT_GT(image.Count(x0, rows[0] - 30, x1, rows[0] + 30, on), 1500) << "sound";
  EXPECT_GT(image.Count(x0, rows[1] - 30, x1, rows[1] + 30, on), 1500) << "music";
  for (const int row : {rows[2], rows[3]}) {
    EXPECT_GT(image.Count(x0, row - 30, x1, row + 30, off), 1500)
        << "larger text, vibration: " << row;
    EXPECT_EQ(image.Count(x0, row - 30, x1, row + 30, on), 0) << row;
  }
}

}  // namespace
