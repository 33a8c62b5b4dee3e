#include "app/time_away.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/save/save_store.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "economy/game_data.h"
#include "economy/saved_records.h"
#include "service/service_counts.h"

namespace app {
namespace {

// 2000-01-01 00:00:00 UTC in seconds since 1970.
constexpr std::int64_t kEpoch2000 = 946684800;
// Frames run at most before the restaurant's wallet is up (the start-up scene loads it).
constexpr int kFramesToFindTheWallet = 600;

struct Earned {
  double money = 0.0;
  float gems = 0.0f;
  std::int64_t served = 0;
};

Earned Now() {
  Earned e;
  if (game::GameData* wallet = game::GameData::instance.Get()) {
    e.money = wallet->totalMoney;
    e.gems = wallet->totalGem;
  }
  if (engine::Scene* scene = engine::SceneManager::active())
    if (auto* counts = scene->FindSystem<game::ServiceCounts>()) e.served = counts->customersServed;
  return e;
}

bool WalletLoaded() {
  const game::GameData* wallet = game::GameData::instance.Get();
  return wallet && wallet->started();
}

}  // namespace

std::int64_t WallClockSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() - kEpoch2000;
}

engine::SaveValueRule LastCommitRule() { return game::IntRecord(kLastCommitKey, 0, INT32_MAX); }

void StampCommitTime(engine::SaveStore& store, std::int64_t now) {
  const int stamp = static_cast<int>(std::clamp<std::int64_t>(now, 0, INT32_MAX));
  // Called after every frame, and the stamp changes once a second: one look-up of the key
  // (GetInt falls back to -1, never a stamp, when the key is absent or of another type).
  if (store.GetInt(kLastCommitKey, -1) == stamp) return;
  store.SetInt(kLastCommitKey, stamp);
}

void CommitStamp::AfterFrame(engine::SaveStore& store, double steadySeconds) {
  // A steady clock that went back (it should not) counts as time passed.
  const double since = steadySeconds - lookedAt_;
  if (looked_ && since >= 0.0 && since < kLookEvery) return;
  looked_ = true;
  lookedAt_ = steadySeconds;
  StampCommitTime(store, WallClockSeconds());
}

double AwayTime(std::int64_t saved, std::int64_t now) {
  const double away = static_cast<double>(now - saved);
  if (!(away > kAwayAtLeast)) return 0.0;
  return std::min(away, kAwayCap);
}

AwayReport SimulateTimeAway(engine::SaveStore& store, std::int64_t now, AwayHooks hooks) {
  AwayReport report;
  if (!store.HasKey(kLastCommitKey)) return report;
  report.away = AwayTime(store.GetInt(kLastCommitKey), now);
  if (report.away <= 0.0) return report;

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto lastProgress = start;
  // Counted in frames, so that the rate of a skip is a ratio of whole frames: game seconds
  // summed from the float step drift by a few millionths and could cost a floored unit.
  const auto frames = static_cast<std::int64_t>(std::llround(report.away / kAwayStep));
  std::int64_t run = 0;
  // The wallet comes with the restaurant, which the start-up scene may load a few frames in,
  // and reads the saved balances in its Start: what it holds before then is not the player's.
  for (; run < kFramesToFindTheWallet && run < frames && !WalletLoaded(); ++run)
    engine::SceneManager::Frame(kAwayStep);
  const Earned before = Now();
  const std::int64_t measuredFrom = run;
  for (; run < frames; ++run) {
    if (hooks.stop && hooks.stop()) {
      report.skipped = true;
      break;
    }
    engine::SceneManager::Frame(kAwayStep);
    const auto wall = Clock::now();
    if (hooks.progress && wall - start > std::chrono::milliseconds(500) &&
        wall - lastProgress > std::chrono::milliseconds(500)) {
      lastProgress = wall;
      hooks.progress(static_cast<double>(run + 1) / static_cast<double>(frames));
    }
  }
  report.simulated = report.away * static_cast<double>(run) / static_cast<double>(frames);
  report.measured =
      report.away * static_cast<double>(run - measuredFrom) / static_cast<double>(frames);
  const Earned after = Now();
  report.money = after.money - before.money;
  report.gems = after.gems - before.gems;
  report.customersServed = after.served - before.served;
  if (report.skipped && run > measuredFrom) {
    // What was not run is credited at the rate measured so far (over the frames since the
    // wallet loaded); customers are not made up.
    const double rest = static_cast<double>(frames - run) / static_cast<double>(run - measuredFrom);
    const double money = std::floor(report.money * rest);
    const auto gems = static_cast<float>(std::floor(report.gems * rest));
    if (game::GameData* wallet = game::GameData::instance.Get()) {
      if (money > 0.0) wallet->SetMoney(static_cast<float>(money));
      if (gems > 0.0f) wallet->SetGem(gems);
      report.money += money;
      report.gems += gems;
    }
  }
  StampCommitTime(store, now);
  report.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return report;
}

std::string WelcomeBackText(const AwayReport& report) {
  char text[200];
  std::snprintf(text, sizeof text,
                "Welcome back! While you were away: %.0f money, %.0f gems, %lld customers served",
                report.money, static_cast<double>(report.gems),
                static_cast<long long>(report.customersServed));
  return text;
}

nlohmann::json AwaySummary(const AwayReport& report) {
  // The text prints whole amounts (%.0f); the earnings are whole already, but say the same.
  return {{"seconds", report.away},
          {"simulated", report.simulated},
          {"skipped", report.skipped},
          {"money", std::round(report.money)},
          {"gems", std::round(static_cast<double>(report.gems))},
          {"customersServed", report.customersServed}};
}

}  // namespace app
