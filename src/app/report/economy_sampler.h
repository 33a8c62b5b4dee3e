// What a run's economy did, minute by minute of game time: balances, income, customers, how idle
// the staff were and what staff the restaurant has. The runner calls BeforeFrame before each
// frame (it sees the state the frames so far left) and Finish once at the end.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "app/report/economy_events.h"

namespace app {

struct EconomyRow {
  double minute = 0;  // game minutes at the end of the row's minute
  double money = 0;
  double gems = 0;
  double income = 0;              // money credited during the minute
  double gemsEarned = 0;          // gems sent during the minute
  std::int64_t paid = 0;          // customers who paid during the minute
  std::int64_t turnedAway = 0;    // customers who left with nothing to order during the minute
  double chefIdle = 0;            // share of the minute's chef frames spent idle (0 without chefs)
  double waiterIdle = 0;          // the same for waiters
  double tablesFull = 0;          // share of the minute's frames in which no open table was free
  std::map<int, int> chefLevels;  // level: how many chefs, at the end of the minute
  std::map<int, int> waiterLevels;  // the same for waiters
};

class EconomySampler {
 public:
  static constexpr double kRowSeconds = 60.0;

  void BeforeFrame(float dt);
  // Closes the last, partial minute (if any game time passed in it).
  void Finish();
  const std::vector<EconomyRow>& rows() const { return rows_; }
  // Purchases, unlocks and the tutorial's end, as they happened.
  const std::vector<EconomyEvent>& events() const { return events_.events(); }

 private:
  struct Totals {
    double credited = 0;
    std::int64_t gems = 0, paid = 0, turnedAway = 0;
  };
  void FrameRan();
  void CountIdle();
  void CloseRow();
  Totals Read() const;

  double time_ = 0;       // game seconds of the frames run so far
  double runningDt_ = 0;  // the step of the frame that runs after the last BeforeFrame
  double rowStart_ = 0;
  bool started_ = false;
  Totals atRowStart_;
  std::int64_t chefFrames_ = 0, chefIdleFrames_ = 0, waiterFrames_ = 0, waiterIdleFrames_ = 0;
  std::int64_t frames_ = 0, fullFrames_ = 0;
  std::vector<EconomyRow> rows_;
  EventWatcher events_;
};

}  // namespace app
