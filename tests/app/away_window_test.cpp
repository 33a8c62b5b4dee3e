// The time away in the window: the demo's save, last committed a while ago, opens on a panel that
// welcomes the player back with what the restaurant earned meanwhile; Escape closes it. Each run
// draws one screenshot on a private X server after a second or two of game time.
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/time_away.h"
#include "app/window/welcome_panel.h"
#include "core/save/save_store.h"
#include "png_image.h"
#include "support/game_process.h"
#include "support/temp_folder.h"
#include "xvfb.h"

namespace {

// The welcome-back panel's Collect button.
const glm::vec3 kCollect{app::window::kCollectColour};

// A save at path last committed `ago` seconds before now.
void StampSave(const std::filesystem::path& path, std::int64_t ago) {
  engine::SaveStore store(path);
  store.SetInt(app::kLastCommitKey, static_cast<int>(app::WallClockSeconds() - ago));
  store.Close();
}

struct AwayWindowRun {
  test::TempFolder folder;
  std::string log;
  int code = -1;
  test::PngImage image;

  // A save last committed `ago` seconds before the run; the script's lines are played in it.
  AwayWindowRun(const test::Xvfb& server, std::int64_t ago, double seconds,
                const std::string& script) {
    const auto save = folder / "save.db";
    StampSave(save, ago);
    const std::string png = (folder / "away.png").string(),
                      input = (folder / "input.jsonl").string();
    std::vector<std::string> args = {
        "--scene",      std::string(CONTENT_DIR) + "/scenes/restaurant_demo.json",
        "--seconds",    std::to_string(seconds),
        "--window",     "540x960",
        "--screenshot", png,
        "--save",       save.string()};
    if (!script.empty()) {
      std::ofstream(input) << script;
      args.insert(args.end(), {"--input", input});
    }
    test::GameProcess game(folder.path(), args, {{"DISPLAY", server.display()}});
    code = game.ExitCode();
    log = game.output();
    if (code == 0) image.Load(png);
  }

  int CollectPixels() const {
    return image.Count(0, 0, image.width, image.height,
                       [](glm::vec3 p) { return test::Near(p, kCollect, 0.06f); });
  }
};

TEST(AwayWindow, AnHourAwayWelcomesThePlayerBackWithItsFiguresUntilThePanelIsClosed) {
  test::Xvfb server("1280x2400x24");
  if (!server.ok()) GTEST_SKIP() << server.error();

  const AwayWindowRun open(server, 3600, 0.5, "");
  ASSERT_EQ(open.code, 0) << open.log;
  std::smatch m;
  const std::regex welcome(
      R"(Welcome back! While you were away: (\d+) money, (\d+) gems, (\d+) customers served)");
  ASSERT_TRUE(std::regex_search(open.log, m, welcome)) << open.log;
  EXPECT_GT(std::stoll(m[1]), 0) << "an hour of the demo earns money";
  EXPECT_GT(std::stoll(m[3]), 30) << "an hour of the demo serves many customers";
  EXPECT_NE(open.log.find("The welcome-back panel is up"), std::string::npos) << open.log;
  EXPECT_EQ(open.log.find("The welcome-back panel is closed"), std::string::npos) << open.log;
  EXPECT_GT(open.CollectPixels(), 1000) << "the panel's Collect button is drawn";

  // A shorter absence is enough to see Escape close the panel (an input script's key).
  const AwayWindowRun closed(server, 120, 1.5, "{\"t\": 1.0, \"key\": \"Escape\"}\n");
  ASSERT_EQ(closed.code, 0) << closed.log;
  const auto up = closed.log.find("The welcome-back panel is up");
  ASSERT_NE(up, std::string::npos) << closed.log;
  EXPECT_NE(closed.log.find("The welcome-back panel is closed", up), std::string::npos)
      << closed.log;
  EXPECT_LT(closed.CollectPixels(), 100) << "the panel is gone from the picture";
}

TEST(AwayWindow, ASaveCommittedJustNowOpensOnTheGameWithoutAPanel) {
  test::Xvfb server("1280x2400x24");
  if (!server.ok()) GTEST_SKIP() << server.error();
  const AwayWindowRun run(server, 0, 0.5, "");
  ASSERT_EQ(run.code, 0) << run.log;
  EXPECT_EQ(run.log.find("Welcome back"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("welcome-back panel"), std::string::npos) << run.log;
}

// The two hours that a save of a day ago is owed take seconds: a stop signal while the progress
// bar is up skips the rest, credits it and closes the window, with the save committed. The bar
// comes up once the run has taken half a second, and the demo's two hours can take less than that
// on a fast machine; the stress restaurant's, some twenty times the work, take several seconds.
TEST(AwayWindow, AStopDuringTheTimeAwayCreditsTheRestAndClosesWithTheSaveCommitted) {
  test::Xvfb server("1280x2400x24");
  if (!server.ok()) GTEST_SKIP() << server.error();
  const test::TempFolder folder;
  const auto save = folder / "save.db";
  StampSave(save, 24 * 60 * 60);
  test::GameProcess game(
      folder.path(),
      {"--scene", STRESS_SCENE, "--window", "540x960", "--seconds", "5", "--save", save.string()},
      {{"DISPLAY", server.display()}});
  ASSERT_TRUE(game.WaitForLine("The time away's progress bar is up")) << game.output();
  game.Signal(SIGTERM);
  ASSERT_EQ(game.ExitCode(), 0) << game.output();
  const std::string& log = game.output();
  EXPECT_NE(log.find("the rest credited at the rate measured"), std::string::npos) << log;
  EXPECT_NE(log.find("Welcome back! While you were away:"), std::string::npos) << log;
  EXPECT_EQ(log.find("The welcome-back panel is up"), std::string::npos)
      << "the window closed instead: " << log;
  engine::SaveStore store(save);
  EXPECT_GE(store.GetInt(app::kLastCommitKey), app::WallClockSeconds() - 60)
      << "the save's time is now again";
}

}  // namespace
