// How often the window draws: at full rate while the picture changes or the player is at it,
// at 30 frames a second once the picture has stood still for a while or the window is hidden,
// and a few times a second while it is minimised; back to full rate at the next input.
//
// The game's time is not slowed by a lower rate: the window runs as many game steps as the time
// between two frames needs (see window_runner.cpp). Needs no SDL: the window feeds it the clock.
#pragma once

#include <cstdint>
#include <vector>

#include "app/window/shape_batches.h"
#include "app/window/ui_items.h"

namespace app::window {

class FramePacer {
 public:
  static constexpr double kQuietSeconds = 2.0;  // of a still picture, without input
  static constexpr double kQuietInterval = 1.0 / 30.0;
  static constexpr double kMinimisedInterval = 1.0 / 4.0;

  // After a frame was drawn at now (seconds) with the picture's signature.
  void Drawn(double now, std::uint64_t signature);
  // Input came at now.
  void Input(double now);
  void SetHidden(bool hidden) { hidden_ = hidden; }
  void SetMinimised(bool minimised) { minimised_ = minimised; }

  // The least time from one frame's start to the next's at now; 0 at full rate.
  double Interval(double now) const;
  // Whether frames are drawn at all (not while the window is minimised or hidden).
  bool drawing() const { return !hidden_ && !minimised_; }

 private:
  std::uint64_t signature_ = 0;
  double stillSince_ = 0.0;
  double lastInput_ = 0.0;
  bool hidden_ = false;
  bool minimised_ = false;
};

// A signature of what a frame shows: the same shapes and UI give the same number.
std::uint64_t PictureSignature(const ShapeBatches& shapes, const std::vector<UiItem>& items);

}  // namespace app::window
