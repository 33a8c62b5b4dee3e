// The window's audio device: SDL2's default output, fed by a mixer on SDL's audio thread. Where
// there is no device (no sound card, no audio driver) it stays closed with one line on standard
// error, and the game runs silent.
#pragma once

namespace app::window {

class Mixer;

class AudioOutput {
 public:
  // mixer must outlive this object.
  explicit AudioOutput(Mixer& mixer);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool open() const { return device_ != 0; }

 private:
  unsigned device_ = 0;
  bool subsystem_ = false;
};

}  // namespace app::window
