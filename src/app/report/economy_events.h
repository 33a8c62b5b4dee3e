// The moments of a run that the economy's rhythm is made of: each staff purchase, each station
// and table unlock and the tutorial's end, at the game minute it happened. The sampler watches for
// them every frame (from the purchase counts of the wallet and the tutorial's object), and the
// report keeps them beside the minute rows:
//
//   DIR/events-seed-N.csv   "minute,event" lines: "chef", "waiter", "Burger Station", "table",
//                           "tutorial end"
#pragma once

#include <string>
#include <vector>

namespace app {

struct EconomyEvent {
  double minute = 0;  // game minutes since the start of the run
  std::string what;
};

// Notes what changed in the running scene since its last look.
class EventWatcher {
 public:
  // The first look takes the counts the run starts with and notes nothing.
  void Look(double gameSeconds);
  const std::vector<EconomyEvent>& events() const { return events_; }

 private:
  static constexpr int kCounts = 7;  // chefs, waiters, then the unlocks by kind
  int counts_[kCounts] = {};
  bool started_ = false;
  bool tutorialRan_ = false;  // the tutorial's object was active at a look
  std::vector<EconomyEvent> events_;
};

std::string EventsCsv(const std::vector<EconomyEvent>& events);
// Throws std::runtime_error naming the line it cannot read.
std::vector<EconomyEvent> ReadEventsCsv(const std::string& text);

}  // namespace app
