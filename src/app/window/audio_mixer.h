// The game's sound: short effects made in code for the feedback's cues, a quiet background loop,
// and the mixer that adds them up into a buffer. Needs no audio device: the window's audio output
// (audio_output.h) pulls buffers from it on the device's thread, and tests pull them directly.
//
// The sounds are made on first use, or on a thread of their own once MakeSoundsInBackground is
// called (the window does so when it opens the audio device): making them all takes longer than
// a frame. Until they are ready Mix writes silence and cues wait to start.
//
// Samples are mono floats at kRate, in [-1, 1]. Play may be called from any thread; a cue that
// comes while sound is off is dropped. Music off fades the loop out over a few milliseconds, and
// on again it goes on from where it was.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "app/window/feedback.h"

namespace app::window {

constexpr int kCueCount = 7;  // the kinds of Cue

class Mixer {
 public:
  static constexpr int kRate = 44100;
  static constexpr std::size_t kMaxVoices = 12;

  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  void MakeSoundsInBackground();

  void Play(Cue cue);
  void SetSoundOn(bool on);
  void SetMusicOn(bool on);
  // Writes the next frames samples into out (mono), mixing what plays.
  void Mix(float* out, std::size_t frames);

  const std::vector<float>& SoundOf(Cue cue) const;
  const std::vector<float>& music() const;

 private:
  struct Voice {
    Cue cue;
    std::size_t at = 0;
  };
  void MakeSounds();
  void EnsureSounds() const;  // made here unless a thread makes them

  mutable std::mutex makeMutex_;  // held while the sounds are made
  std::thread maker_;
  std::atomic<bool> ready_{false};
  std::mutex mutex_;
  std::array<std::vector<float>, kCueCount> sounds_;
  std::vector<float> music_;
  std::vector<Voice> voices_;
  std::size_t musicAt_ = 0;
  float musicLevel_ = 0.0f;  // follows musicOn_, so that switching makes no click
  bool soundOn_ = true;
  bool musicOn_ = true;
};

// The effect of a cue and the background loop, as made for the mixer.
std::vector<float> MakeCueSound(Cue cue);
std::vector<float> MakeMusicLoop();

}  // namespace app::window
