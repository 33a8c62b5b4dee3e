// Records a run's input as an input script (--record FILE): before each frame, every press,
// move, release and key that the window (or a played script) queued for that frame is written
// as one line, at the game time of the frame that takes it, so that --input FILE plays the same
// input into the same frames. Positions are written in the script's 1080 x 1920 top-left pixels;
// a pointer that was cancelled (the window lost focus) is written as released. Each line is
// flushed as it is written, so a run that is killed keeps what it recorded.
#pragma once

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "core/input/device.h"

namespace app {

class InputRecorder {
 public:
  // Throws std::runtime_error when the file cannot be made.
  explicit InputRecorder(const std::filesystem::path& path);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Writes what device has queued for the frame about to run for dt game seconds.
  void BeforeFrame(const engine::Device& device, float dt);

 private:
  void Write(const std::string& line);
  std::string PointerLine(const engine::PointerInput& input, const engine::Device& device);

  std::FILE* file_ = nullptr;
  std::string path_;
  double time_ = 0.0;      // as the script player counts it
  std::set<int> down_;     // pointers pressed and not yet released
};

}  // namespace app
