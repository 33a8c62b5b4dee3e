// The time away: a player who comes back finds the restaurant as it would have run meanwhile.
//
// The save keeps the wall-clock time of its last commit under kLastCommitKey, in whole seconds
// since 2000-01-01 UTC (an int holds that until 2068). The game writes it at most once a second
// of wall time, so that every commit carries it (StampCommitTime, after every frame).
//
// At start, when that time is more than a minute ago, the restaurant runs headless for the time
// away before the first frame the player sees: AwayTime gives the game seconds to run (at most
// kAwayCap, none when the clock went back) and SimulateTimeAway runs them at the coarse step.
// The earnings are the running game's own: money, gems and customers served, as counted by the
// wallet and the service counts. A stop request (the window closed, a stop signal) skips the rest:
// the time not yet run is credited at the rate of money and gems measured so far.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/save/save_store.h"

namespace app {

inline constexpr const char* kLastCommitKey = "game.lastCommitTime";
inline constexpr double kAwayCap = 2.0 * 60.0 * 60.0;  // game seconds
inline constexpr double kAwayAtLeast = 60.0;           // shorter absences are not run
inline constexpr float kAwayStep = 0.05f;              // the coarse step

// Seconds since 2000-01-01 UTC by the system clock.
std::int64_t WallClockSeconds();

// What the saved time must be in a save (SaveStoreSettings::rules): an int, not before 2000 (a
// time before that would be paid out as the longest time away).
engine::SaveValueRule LastCommitRule();

// Writes the wall-clock time to the store when a second has passed since the last write here.
void StampCommitTime(engine::SaveStore& store, std::int64_t now);

// StampCommitTime after every frame at the cost of a compare: the system clock is read, and the
// store looked at, once a quarter second of steady time has passed since the last look (and on
// the first frame). The saved time is then at most that much behind the clock.
class CommitStamp {
 public:
  void AfterFrame(engine::SaveStore& store, double steadySeconds);

 private:
  static constexpr double kLookEvery = 0.25;
  bool looked_ = false;
  double lookedAt_ = 0.0;
};

// The game seconds to run for a save last committed at saved (seconds since 2000) when it is now:
// 0 for an absence of a minute or less or a clock set back, at most kAwayCap.
double AwayTime(std::int64_t saved, std::int64_t now);

struct AwayReport {
  double away = 0.0;       // game seconds owed
  double simulated = 0.0;  // game seconds run
  double measured = 0.0;   // of those, the game seconds since the wallet loaded the save
  bool skipped = false;    // the rest was credited at the measured rate
  double money = 0.0;      // earned while away: the wallet's growth from the saved balance
  float gems = 0.0f;
  std::int64_t customersServed = 0;
  double wallSeconds = 0.0;
};

// Runs the active scene for the time away since the save's last commit, if there is any to run.
// stop, when set, is polled before every frame: a true value skips the rest. progress, when set,
// is called with the fraction done about every half second of wall time once the run has taken
// half a second.
struct AwayHooks {
  std::function<bool()> stop;
  std::function<void(double fraction)> progress;
};
AwayReport SimulateTimeAway(engine::SaveStore& store, std::int64_t now, AwayHooks hooks = {});

// The same run in slices, for a caller that must hand control back between them (the browser,
// whose page draws only between calls). Begins at construction; RunFor runs frames until the wall
// clock has moved on by the seconds given or the run is done; Skip credits the rest at the rate
// measured so far. Finish stamps the commit time and returns the report, once.
class AwayRun {
 public:
  AwayRun(engine::SaveStore& store, std::int64_t now);
  bool done() const { return finished_ || run_ >= frames_; }
  double fraction() const {
    return frames_ > 0 ? static_cast<double>(run_) / static_cast<double>(frames_) : 1.0;
  }
  double wallSeconds() const;
  void RunFor(double wallSeconds);
  void Skip();
  AwayReport Finish();

 private:
  struct Earned {
    double money = 0.0;
    float gems = 0.0f;
    std::int64_t served = 0;
  };
  static Earned Count();
  void FindTheWallet();

  engine::SaveStore& store_;
  std::int64_t now_;
  double startedAt_;
  AwayReport report_;
  std::int64_t frames_ = 0, run_ = 0;
  std::int64_t measuredFrom_ = 0;  // the frame the wallet had loaded the save by
  bool counting_ = false, finished_ = false;
  Earned before_;
};

// "Welcome back! While you were away ..." with the report's figures, for the log and the panel.
std::string WelcomeBackText(const AwayReport& report);
// The report for the run's --json summary: "seconds" owed, "simulated", "skipped", and the
// figures that the welcome-back text shows ("money", "gems", "customersServed"), rounded alike.
nlohmann::json AwaySummary(const AwayReport& report);

}  // namespace app
