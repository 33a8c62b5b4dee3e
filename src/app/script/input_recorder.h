// Records a run's input as an input script (--record FILE): before each frame, every press,
// move, release and key that the window (or a played script) queued for that frame is written
// as one line, at the game time of the frame that takes it, so that --input FILE plays the same
// input into the same frames. Positions are written in the script's 1080 x 1920 top-left pixels;
// a pointer that was cancelled (the window lost focus) is written as released.
//
// The recording never costs a file anything. A path that the guard protects (the save and the
// files named after it, the game's content, a scene the run reads) is refused before anything is
// written, and so is an existing file that is not an input script. A new file is made (never
// opened over one that appeared meanwhile) and each line is flushed as it is written, so a run
// that is killed keeps what it recorded. An existing script is replaced only when the recorder
// closes: until then the lines go to "<file>.recording-<pid>" beside it, so a killed run leaves
// the old script whole and its own recording in that file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "app/script/record_guard.h"
#include "core/input/device.h"

namespace app {

class InputRecorder {
 public:
  // Throws RecordRefused for a path refused as above, std::runtime_error when the file cannot be
  // made.
  InputRecorder(const std::filesystem::path& path, const RecordGuard& guard);
  // Closes the file; a recording that replaces a script is renamed over it now.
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
  std::filesystem::path replaces_;  // the script renamed over at the end, if one is replaced
  std::filesystem::path writing_;   // the file the lines go to
  double time_ = 0.0;               // as the script player counts it
  std::set<int> down_;              // pointers pressed and not yet released
};

}  // namespace app
