/*
 * Maps a cue to a pulse and plays it on the one device found at construction. The constructor
 * tries a haptic device first and looks for a game controller only if that fails, so at most one
 * of the two pointers is set. The destructor closes the device before leaving its subsystem.
 */
#include "app/window/haptics.h"

#include <SDL.h>

namespace app::window {

std::optional<Pulse> PulseOf(Cue cue) {
  switch (cue) {
    case Cue::Merge: return Pulse{0.6f, 60};
    case Cue::Purchase: return Pulse{0.5f, 40};
    case Cue::PickUp: return Pulse{0.3f, 20};
    case Cue::PutDown: return Pulse{0.3f, 25};
    default: return std::nullopt;
  }
}

Haptics::Haptics() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    subsystems_ |= SDL_INIT_HAPTIC;
    if (SDL_NumHaptics() > 0) haptic_ = SDL_HapticOpen(0);
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
      // A device that cannot rumble is given up here, so that the null pointer lets the controller
      // search below run.
      SDL_HapticClose(haptic_);
      haptic_ = nullptr;
    }
  }
  if (haptic_ || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  subsystems_ |= SDL_INIT_GAMECONTROLLER;
  for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
    if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
}

Haptics::~Haptics() {
  if (haptic_) SDL_HapticClose(haptic_);
  if (pad_) SDL_GameControllerClose(pad_);
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

void Haptics::Play(Cue cue) {
  const std::optional<Pulse> pulse = PulseOf(cue);
  if (!pulse) return;
  if (haptic_) {
    SDL_HapticRumblePlay(haptic_, pulse->strength, static_cast<Uint32>(pulse->milliseconds));
  } else if (pad_) {
    // Scales 0 to 1 onto the motor's 16-bit range: 0.5 becomes 32767.
    const auto level = static_cast<Uint16>(pulse->strength * 0xFFFF);
    SDL_GameControllerRumble(pad_, level, level, static_cast<Uint32>(pulse->milliseconds));
  }
}

}  // namespace app::window
