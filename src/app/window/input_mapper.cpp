/*
 * Translates SDL events into calls that queue input on the engine's device. SetSizes supplies the
 * factors that the position conversions use, so it has to be called again whenever the window or
 * its drawable changes size. Handle remembers which mouse buttons and fingers it let through, and
 * drops the later events of those it refused. CancelAll ends what is still held and forgets it, so
 * that a release arriving afterwards is ignored.
 */
#include "app/window/input_mapper.h"

#include <algorithm>
#include <string>

#include <SDL.h>

namespace app::window {
namespace {

// Gives the index into mouseDown_, which has room for these three; -1 makes the caller drop other
// buttons.
int ButtonIndex(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

void InputMapper::SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  drawable_ = glm::vec2(drawableSize);
  // A window without width or height would divide by zero, so the scale falls back to 1.
  scale_ =
      windowSize.x > 0 && windowSize.y > 0 ? drawable_ / glm::vec2(windowSize) : glm::vec2(1.0f);
}

glm::vec2 InputMapper::FromWindow(float x, float y) const {
  // The centre of the pixel under the pointer.
  return {(x + 0.5f) * scale_.x, drawable_.y - (y + 0.5f) * scale_.y};
}

glm::vec2 InputMapper::FromNormalized(float x, float y) const {
  // Finger positions arrive as fractions of the window, with y down, so they need no scale: y = 0
  // lands on the drawable's full height.
  return {x * drawable_.x, (1.0f - y) * drawable_.y};
}

int InputMapper::Allocate(std::int64_t source) {
  // A second press of a finger already held keeps its id.
  if (auto it = fingers_.find(source); it != fingers_.end()) return it->second;
  int id = 0;
  // Looks for the lowest id not in use: with 0, 1 and 2 down and 1 lifted, the next finger gets 1.
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [id](const auto& entry) { return entry.second == id; }))
    ++id;
  fingers_[source] = id;
  return id;
}

int InputMapper::Release(std::int64_t source) {
  auto it = fingers_.find(source);
  if (it == fingers_.end()) return -1;
  const int id = it->second;
  fingers_.erase(it);
  return id;
}

void InputMapper::Handle(const SDL_Event& event, bool pointerFree) {
  using engine::Touch;
  using engine::TouchPhase;
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // the touch itself comes as a finger
      mouse_ = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      device_.QueueMousePosition(mouse_);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      const int button = ButtonIndex(event.button.button);
      if (button < 0) return;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // A refused press leaves mouseDown_ false, so its release is refused too. A press that was
      // let through gets its release whatever pointerFree says.
      if (down && !pointerFree) return;
      if (!down && !mouseDown_[button]) return;  // its press went to the overlay
      mouse_ = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      // The position goes first, so that the device has the pointer in place when the button
      // changes.
      device_.QueueMousePosition(mouse_);
      device_.QueueMouseButton(button, down);
      mouseDown_[button] = down;
      return;
    }
    case SDL_FINGERDOWN: {
      if (!pointerFree) return;
      const glm::vec2 p = FromNormalized(event.tfinger.x, event.tfinger.y);
      device_.QueueTouch(Touch{Allocate(event.tfinger.fingerId), p, TouchPhase::Began});
      return;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers_.find(event.tfinger.fingerId);
      // Not in the map means that the press was refused or the touch was cancelled.
      if (it == fingers_.end()) return;
      device_.QueueTouch(
          Touch{it->second, FromNormalized(event.tfinger.x, event.tfinger.y), TouchPhase::Moved});
      return;
    }
    case SDL_FINGERUP: {
      const int id = Release(event.tfinger.fingerId);
      if (id >= 0)
        device_.QueueTouch(
            Touch{id, FromNormalized(event.tfinger.x, event.tfinger.y), TouchPhase::Ended});
      return;
    }
    case SDL_KEYDOWN: {
      // The system's auto-repeat of a held key is not a new press.
      if (event.key.repeat) return;
      if (const char* name = EngineKeyName(event.key.keysym.sym); *name) device_.QueueKeyDown(name);
      return;
    }
    default: return;
  }
}

void InputMapper::CancelAll() {
  for (const auto& [source, id] : fingers_) {
    (void)source;
    device_.QueueTouch(engine::Touch{id, mouse_, engine::TouchPhase::Canceled});
  }
  // Once the map is empty, a finger still on the glass sends nothing more until it is pressed
  // again.
  fingers_.clear();
  device_.QueueMouseCancel();
  for (bool& down : mouseDown_) down = false;
}

const char* EngineKeyName(int key) {
  // Static, so that the pointers returned from c_str() stay valid after the call.
  static const std::string letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                        "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                        "s", "t", "u", "v", "w", "x", "y", "z"};
  static const std::string digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const std::string functions[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                          "F7", "F8", "F9", "F10", "F11", "F12"};
  // SDL's codes run without gaps within each of these three ranges, so the distance from the first
  // is the array index: SDLK_c - SDLK_a is 2, "c".
  if (key >= SDLK_a && key <= SDLK_z) return letters[key - SDLK_a].c_str();
  if (key >= SDLK_0 && key <= SDLK_9) return digits[key - SDLK_0].c_str();
  if (key >= SDLK_F1 && key <= SDLK_F12) return functions[key - SDLK_F1].c_str();
  switch (key) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN: return "Return";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_TAB: return "Tab";
    case SDLK_UP: return "UpArrow";
    case SDLK_DOWN: return "DownArrow";
    case SDLK_LEFT: return "LeftArrow";
    case SDLK_RIGHT: return "RightArrow";
    default: return "";
  }
}

}  // namespace app::window
