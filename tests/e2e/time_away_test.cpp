// The time away: a save last committed a while ago comes back to a restaurant that ran meanwhile.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/time_away.h"
#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "economy/game_data.h"
#include "game_components.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

TEST(TimeAway, OwedTimeIsTheAbsenceOverAMinuteCappedAndNeverBelowZero) {
  const std::int64_t now = 900'000'000;
  struct Case {
    std::int64_t ago;
    double owed;
  };
  const Case cases[] = {
      {0, 0.0},
      {60, 0.0},
      {61, 61.0},
      {600, 600.0},
      {7200, 7200.0},
      {86400, app::kAwayCap},
      {-3600, 0.0},  // the clock went back
      {-900'000'000, 0.0},
      {900'000'000, app::kAwayCap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ago " + std::to_string(c.ago));
    EXPECT_EQ(app::AwayTime(now - c.ago, now), c.owed);
  }
}

// The stamp after each frame looks at the clock on the first frame and then every quarter second
// of steady time, and keeps up with a save whose time was set back meanwhile.
TEST(TimeAway, TheCommitStampLooksAtTheClockOnTheFirstFrameAndEveryQuarterSecond) {
  engine::SaveStore store;
  app::CommitStamp stamp;
  const auto stamped = [&] { return store.GetInt(app::kLastCommitKey, -1); };
  stamp.AfterFrame(store, 100.0);
  EXPECT_GE(stamped(), app::WallClockSeconds() - 1) << "the first frame stamps";
  store.SetInt(app::kLastCommitKey, 7);
  stamp.AfterFrame(store, 100.2);
  EXPECT_EQ(stamped(), 7) << "within a quarter second the clock is not looked at";
  stamp.AfterFrame(store, 100.25);
  EXPECT_GE(stamped(), app::WallClockSeconds() - 1) << "a quarter second on it is";
  store.SetInt(app::kLastCommitKey, 7);
  stamp.AfterFrame(store, 50.0);
  EXPECT_GE(stamped(), app::WallClockSeconds() - 1)
      << "a steady clock that went back counts as time passed";
}

// The demo restaurant's save, last committed `ago` seconds before the run, run headless.
struct AwayRun {
  test::TempFolder folder;
  std::string log;
  int code = -1;
  std::int64_t stampAfter = 0;

  AwayRun(std::int64_t ago, bool away) {
    const auto save = folder / "save.db";
    {
      engine::SaveStore store(save);
      store.SetInt(app::kLastCommitKey, static_cast<int>(app::WallClockSeconds() - ago));
      store.Close();
    }
    std::vector<std::string> args = {"--headless",
                                     "--save",
                                     save.string(),
                                     "--seconds",
                                     "1",
                                     "--scene",
                                     std::string(CONTENT_DIR) + "/scenes/restaurant_demo.json",
                                     "--json"};
    if (away) args.push_back("--away");
    test::GameProcess game(folder.path(), args);
    code = game.ExitCode();
    log = game.output();
    engine::SaveStore store(save);
    stampAfter = store.GetInt(app::kLastCommitKey);
  }
};

TEST(TimeAway, TenMinutesAwayAreRunAndTheirEarningsWelcomeThePlayerBack) {
  const AwayRun run(600, true);
  ASSERT_EQ(run.code, 0) << run.log;
  std::smatch m;
  const std::regex line(
      R"(Welcome back! While you were away: (\d+) money, (\d+) gems, (\d+) customers served)");
  ASSERT_TRUE(std::regex_search(run.log, m, line)) << run.log;
  EXPECT_GT(std::stoi(m[1]), 0);
  EXPECT_GT(std::stoi(m[3]), 10) << "ten minutes of the demo serve many customers";
  EXPECT_GE(run.stampAfter, app::WallClockSeconds() - 60) << "the save's time is now again";
}

TEST(TimeAway, NothingIsRunWithoutAwayOrForAClockSetBackOrABriefAbsence) {
  for (const auto& [ago, away] :
       std::vector<std::pair<std::int64_t, bool>>{{600, false}, {-3600, true}, {30, true}}) {
    SCOPED_TRACE("ago " + std::to_string(ago));
    const AwayRun run(ago, away);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.log.find("Welcome back"), std::string::npos) << run.log;
    EXPECT_GE(run.stampAfter, app::WallClockSeconds() - 60) << "every run stamps its commits";
  }
}

// The demo restaurant run in this process for the time away since a commit `ago` seconds back,
// on a store of its own in memory that holds `money` and `gems` (the defaults when negative);
// stopAfter, when not negative, asks to skip once the scene has run that many frames.
struct AwayInProcess {
  app::AwayReport report;
  double walletAfter = 0.0;  // the wallet's money at the end
  float gemsAfter = 0.0f;
  double walletAtSkip = 0.0;  // and when the skip was asked for
  float gemsAtSkip = 0.0f;

  AwayInProcess(std::int64_t ago, std::int64_t stopAfter, double money = -1.0, float gems = -1.0f) {
    engine::SaveStore store;
    if (money >= 0.0) store.SetDouble("Money", money);
    if (gems >= 0.0f) store.SetFloat("Gem", gems);
    game::RegisterGameComponents();
    const std::filesystem::path content = CONTENT_DIR;
    auto scene = std::make_unique<engine::Scene>("Demo", 5);
    engine::UseSaveStore(*scene, store);
    scene->MakeCurrent();
    engine::LoadSceneFile(*scene, content / "scenes" / "restaurant_demo.json", content);
    engine::Scene& running = engine::SceneManager::Run(std::move(scene));
    const std::int64_t now = app::WallClockSeconds();
    store.SetInt(app::kLastCommitKey, static_cast<int>(now - ago));
    app::AwayHooks hooks;
    if (stopAfter >= 0)
      hooks.stop = [this, &running, stopAfter] {
        if (running.frameCount() < stopAfter) return false;
        if (const game::GameData* wallet = game::GameData::instance.Get()) {
          walletAtSkip = wallet->totalMoney;
          gemsAtSkip = wallet->totalGem;
        }
        return true;
      };
    report = app::SimulateTimeAway(store, now, hooks);
    if (const game::GameData* wallet = game::GameData::instance.Get()) {
      walletAfter = wallet->totalMoney;
      gemsAfter = wallet->totalGem;
    }
    engine::SceneManager::Reset();
  }
};

TEST(TimeAway, ASkipCreditsTheTimeNotRunAtTheRateMeasuredSoFar) {
  // Five minutes run in full, and an hour skipped after the same five minutes: the same frames.
  constexpr std::int64_t kRun = 300;
  constexpr auto kFrames = static_cast<std::int64_t>(kRun / app::kAwayStep);
  const AwayInProcess full(kRun, -1);
  const AwayInProcess skipped(3600, kFrames);
  ASSERT_FALSE(full.report.skipped);
  ASSERT_TRUE(skipped.report.skipped);
  ASSERT_NEAR(skipped.report.simulated, static_cast<double>(kRun), 1e-3);
  ASSERT_GT(full.report.money, 0.0);

  // The hour's other 55 minutes earn eleven times the first five's (measured from the wallet's
  // load, a frame in), in whole amounts.
  EXPECT_NEAR(skipped.report.measured, skipped.report.simulated - app::kAwayStep, 1e-3);
  const double rest = (3600.0 - skipped.report.simulated) / skipped.report.measured;
  EXPECT_EQ(skipped.report.money, full.report.money + std::floor(full.report.money * rest));
  EXPECT_EQ(skipped.report.gems,
            full.report.gems + static_cast<float>(std::floor(full.report.gems * rest)));
  EXPECT_EQ(skipped.report.customersServed, full.report.customersServed)
      << "customers are not made up";
  // What the report says was earned is in the wallet.
  EXPECT_EQ(skipped.walletAfter - full.walletAfter, skipped.report.money - full.report.money);
}

// A rich save: the time away counts what was earned, not the balance the wallet loaded, and a
// skip credits the measured earnings at their rate, nothing more.
TEST(TimeAway, ARichSavesBalanceIsNotCountedAsEarnedWhetherTheTimeAwayRunsOrIsSkipped) {
  constexpr double kMoney = 1'000'000.0;
  constexpr float kGems = 500.0f;
  constexpr std::int64_t kFrames = static_cast<std::int64_t>(600 / app::kAwayStep);
  const AwayInProcess full(600, -1, kMoney, kGems);
  ASSERT_FALSE(full.report.skipped);
  EXPECT_GT(full.report.money, 0.0);
  EXPECT_LT(full.report.money, 0.1 * kMoney)
      << "ten minutes of the demo earn far less than the balance";
  EXPECT_EQ(full.report.money, full.walletAfter - kMoney);
  EXPECT_EQ(full.report.gems, full.gemsAfter - kGems);

  const AwayInProcess skipped(3 * 3600, kFrames, kMoney, kGems);  // capped at two hours
  ASSERT_TRUE(skipped.report.skipped);
  const double earned = skipped.walletAtSkip - kMoney;
  const float gemsEarned = skipped.gemsAtSkip - kGems;
  ASSERT_GT(earned, 0.0);
  const double rest = (app::kAwayCap - skipped.report.simulated) / skipped.report.measured;
  EXPECT_EQ(skipped.report.money, earned + std::floor(earned * rest));
  EXPECT_EQ(skipped.report.gems, gemsEarned + static_cast<float>(std::floor(gemsEarned * rest)));
  EXPECT_EQ(skipped.walletAfter - kMoney, skipped.report.money)
      << "the wallet got what the report says";
  EXPECT_EQ(skipped.gemsAfter - kGems, skipped.report.gems);
  EXPECT_LT(skipped.report.money, 20.0 * full.report.money)
      << "two hours earn about twelve times ten minutes";
}

// The headless --away run on a rich save: the welcome-back line and the --json summary give the
// same figures, which are what the balance grew by while away.
TEST(TimeAway, TheWelcomeBackFiguresAndTheSummaryAreTheEarningsNotTheBalance) {
  const test::TempFolder folder;
  const auto save = folder / "save.db";
  {
    engine::SaveStore store(save);
    store.SetDouble("Money", 1'000'000.0);
    store.SetFloat("Gem", 500.0f);
    store.SetInt(app::kLastCommitKey, static_cast<int>(app::WallClockSeconds() - 600));
    store.Close();
  }
  test::GameProcess game(
      folder.path(),
      {"--headless", "--save", save.string(), "--seconds", "1", "--scene",
       std::string(CONTENT_DIR) + "/scenes/restaurant_demo.json", "--json", "--away"});
  ASSERT_EQ(game.ExitCode(), 0) << game.output();
  std::smatch m;
  const std::string log = game.output();
  const std::regex line(
      R"(Welcome back! While you were away: (\d+) money, (\d+) gems, (\d+) customers served)");
  ASSERT_TRUE(std::regex_search(log, m, line)) << log;
  const std::string& out = game.standardOutput();
  const nlohmann::json summary = nlohmann::json::parse(out.substr(out.find('{')), nullptr, false);
  ASSERT_TRUE(summary.contains("away")) << out;
  const nlohmann::json& away = summary["away"];
  EXPECT_EQ(away["money"].get<double>(), std::stod(m[1]));
  EXPECT_EQ(away["gems"].get<double>(), std::stod(m[2]));
  EXPECT_EQ(away["customersServed"].get<long long>(), std::stoll(m[3]));
  EXPECT_FALSE(away["skipped"].get<bool>());
  // The run's start is the balance the time away left.
  EXPECT_EQ(summary["moneyStart"].get<double>() - 1'000'000.0, away["money"].get<double>());
  EXPECT_EQ(summary["gemsStart"].get<double>() - 500.0, away["gems"].get<double>());
  EXPECT_GT(away["money"].get<double>(), 0.0);
}

}  // namespace
