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
  AwayRun run(store, now);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto lastProgress = start;
  while (!run.done()) {
    if (hooks.stop && hooks.stop()) {
      run.Skip();
      break;
    }
    run.RunFor(0.0);  // one frame
    const auto wall = Clock::now();
    if (hooks.progress && wall - start > std::chrono::milliseconds(500) &&
        wall - lastProgress > std::chrono::milliseconds(500)) {
      lastProgress = wall;
      hooks.progress(run.fraction());
    }
  }
  return run.Finish();
}

namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

AwayRun::AwayRun(engine::SaveStore& store, std::int64_t now)
    : store_(store), now_(now), startedAt_(SteadySeconds()) {
  if (!store.HasKey(kLastCommitKey)) return;
  report_.away = AwayTime(store.GetInt(kLastCommitKey), now);
  // Counted in frames, so that the rate of a skip is a ratio of whole frames: game seconds
  // summed from the float step drift by a few millionths and could cost a floored unit.
  frames_ = static_cast<std::int64_t>(std::llround(report_.away / kAwayStep));
}

double AwayRun::wallSeconds() const { return SteadySeconds() - startedAt_; }

AwayRun::Earned AwayRun::Count() {
  Earned e;
  if (game::GameData* wallet = game::GameData::instance.Get()) {
    e.money = wallet->totalMoney;
    e.gems = wallet->totalGem;
  }
  if (engine::Scene* scene = engine::SceneManager::active())
    if (auto* counts = scene->FindSystem<game::ServiceCounts>()) e.served = counts->customersServed;
  return e;
}

// The wallet comes with the restaurant, which the start-up scene may load a few frames in,
// and reads the saved balances in its Start: what it holds before then is not the player's.
void AwayRun::FindTheWallet() {
  for (; run_ < kFramesToFindTheWallet && run_ < frames_ && !WalletLoaded(); ++run_)
    engine::SceneManager::Frame(kAwayStep);
  before_ = Count();
  measuredFrom_ = run_;
  counting_ = true;
}

void AwayRun::RunFor(double seconds) {
  if (done()) return;
  if (!counting_) FindTheWallet();
  const double until = SteadySeconds() + seconds;
  do {
    if (run_ >= frames_) break;
    engine::SceneManager::Frame(kAwayStep);
    ++run_;
  } while (SteadySeconds() < until);
}

void AwayRun::Skip() {
  if (!done()) report_.skipped = true;
  finished_ = true;
}

AwayReport AwayRun::Finish() {
  if (report_.away <= 0.0) return report_;
  if (!counting_) FindTheWallet();
  finished_ = true;
  report_.simulated = report_.away * static_cast<double>(run_) / static_cast<double>(frames_);
  report_.measured =
      report_.away * static_cast<double>(run_ - measuredFrom_) / static_cast<double>(frames_);
  const Earned after = Count();
  report_.money = after.money - before_.money;
  report_.gems = after.gems - before_.gems;
  report_.customersServed = after.served - before_.served;
  if (report_.skipped && run_ > measuredFrom_) {
    // What was not run is credited at the rate measured so far (over the frames since the
    // wallet loaded); customers are not made up.
    const double rest =
        static_cast<double>(frames_ - run_) / static_cast<double>(run_ - measuredFrom_);
    const double money = std::floor(report_.money * rest);
    const auto gems = static_cast<float>(std::floor(report_.gems * rest));
    if (game::GameData* wallet = game::GameData::instance.Get()) {
      if (money > 0.0) wallet->SetMoney(static_cast<float>(money));
      if (gems > 0.0f) wallet->SetGem(gems);
      report_.money += money;
      report_.gems += gems;
    }
  }
  StampCommitTime(store_, now_);
  report_.wallSeconds = wallSeconds();
  return report_;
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
