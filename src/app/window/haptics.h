// Short vibrations for the cues that a player feels in the hand (a merge, a pick-up, a put-down,
// a purchase), where the platform has a device for them: SDL's first haptic device (a phone's
// vibrator, a force-feedback device) with its simple rumble, else the rumble of the first game
// controller. Without either it does nothing. Whether it plays at all is the player's setting
// (engine::kHapticsPreference, off unless switched on).
#pragma once

#include <optional>

#include "app/window/feedback.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace app::window {

struct Pulse {
  float strength = 0.0f;  // 0 to 1
  int milliseconds = 0;
};

// The pulse of a cue; none for cues that are only heard (coins, gems, buttons).
std::optional<Pulse> PulseOf(Cue cue);

class Haptics {
 public:
  Haptics();
  ~Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  bool open() const { return haptic_ != nullptr || pad_ != nullptr; }
  void Play(Cue cue);

 private:
  _SDL_Haptic* haptic_ = nullptr;
  _SDL_GameController* pad_ = nullptr;
  unsigned subsystems_ = 0;
};

}  // namespace app::window
