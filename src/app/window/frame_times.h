// The window's frame times: how long each drawn frame took from its start (events, game steps,
// drawing) to the picture's swap, summed up for a run's summary. Needs no SDL.
#pragma once

#include <cstdint>
#include <vector>

namespace app::window {

struct FrameTimeSummary {
  std::int64_t framesDrawn = 0;
  std::int64_t framesSkipped = 0;  // game frames whose picture had not changed: not drawn again
  double medianMs = 0.0;
  double p99Ms = 0.0;
  double longestMs = 0.0;
  double framesPerSecond = 0.0;  // drawn frames over the run's wall time
  double firstFrameMs = 0.0;     // from the process's start to the first picture shown
};

class FrameTimes {
 public:
  void Drawn(double milliseconds) { times_.push_back(static_cast<float>(milliseconds)); }
  void Skipped() { ++skipped_; }
  void FirstFrame(double millisecondsSinceStart) { firstFrameMs_ = millisecondsSinceStart; }
  std::int64_t drawn() const { return static_cast<std::int64_t>(times_.size()); }
  FrameTimeSummary Summary(double wallSeconds) const;

 private:
  std::vector<float> times_;
  std::int64_t skipped_ = 0;
  double firstFrameMs_ = 0.0;
};

// Milliseconds since this process started (0 where the system does not tell).
double MillisecondsSinceProcessStart();

}  // namespace app::window
