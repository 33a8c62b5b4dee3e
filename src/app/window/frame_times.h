// The window's frame times: how long each drawn frame took from its start (events, game steps,
// drawing) to the picture's swap, summed up for a run's summary. The first frame is the start's
// (it loads the first scene and builds the renderer's shaders): it is counted as drawn and
// given as the time from the process's start, apart from the frames of the run. Needs no SDL.
#pragma once

#include <cstdint>
#include <vector>

namespace app::window {

struct FrameTimeSummary {
  std::int64_t framesDrawn = 0;    // the first frame and the rest
  std::int64_t framesSkipped = 0;  // game frames whose picture had not changed: not drawn again
  double medianMs = 0.0;           // of the frames after the first, as p99Ms and longestMs
  double p99Ms = 0.0;
  double longestMs = 0.0;
  double framesPerSecond = 0.0;  // drawn frames over the run's wall time
  double firstFrameMs = 0.0;     // from the process's start to the first picture shown
};

class FrameTimes {
 public:
  // A frame drawn in milliseconds; the first one is the start's, shown millisecondsSinceStart
  // after the process began.
  void Drawn(double milliseconds, double millisecondsSinceStart = 0.0);
  void Skipped() { ++skipped_; }
  std::int64_t drawn() const { return static_cast<std::int64_t>(times_.size()) + (first_ ? 1 : 0); }
  FrameTimeSummary Summary(double wallSeconds) const;

 private:
  std::vector<float> times_;  // after the first
  std::int64_t skipped_ = 0;
  bool first_ = false;
  double firstFrameMs_ = 0.0;
};

// Milliseconds since this process started (0 where the system does not tell).
double MillisecondsSinceProcessStart();

}  // namespace app::window
