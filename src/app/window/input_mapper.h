// Turns SDL's mouse, touch and key events into input for the engine's device.
//
// Positions become drawable pixels with the origin at the bottom-left corner, y up. The primary
// mouse button is mouse button 0, which the pointer layer takes as a pointer of its own, as it
// takes each touch; touches keep their own fingers and phases. Finger ids are small integers
// handed out when a finger goes down (the lowest free one) and freed when it goes up.
#pragma once

#include <cstdint>
#include <map>

#include <glm/glm.hpp>

#include "core/input/device.h"

union SDL_Event;

namespace app::window {

class InputMapper {
 public:
  explicit InputMapper(engine::Device& device) : device_(device) {}

  // windowSize: in SDL's window coordinates; drawableSize: in pixels (they differ on high
  // density screens).
  void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);
  // Feeds one event to the device. pointerFree: false while the debug overlay has the mouse,
  // then presses do not reach the game (releases and motion always do, so nothing sticks).
  void Handle(const SDL_Event& event, bool pointerFree = true);

  // Ends every touch and mouse press that is down (the window lost focus).
  void CancelAll();

 private:
  glm::vec2 FromWindow(float x, float y) const;
  glm::vec2 FromNormalized(float x, float y) const;
  int Allocate(std::int64_t source);
  int Release(std::int64_t source);

  engine::Device& device_;
  glm::vec2 scale_{1.0f};
  glm::vec2 drawable_{540.0f, 960.0f};
  std::map<std::int64_t, int> fingers_;  // SDL finger id to engine finger id
  glm::vec2 mouse_{0.0f};
  bool mouseDown_[3] = {};
};

// The engine's name of an SDL key ("a", "7", "F1", "Escape", "Space", "Return", ...), or an
// empty string for keys the game does not read.
const char* EngineKeyName(int sdlKeycode);

}  // namespace app::window
