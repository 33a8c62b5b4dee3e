#include "core/ui/input.h"

#include <algorithm>

namespace engine {
namespace {

struct InputState {
  // Current frame.
  glm::vec2 mouse{0.0f};
  bool held[3] = {};
  bool down[3] = {};
  bool up[3] = {};
  std::vector<Touch> touches;
  std::vector<std::string> keys;
  // Queued since the last frame.
  glm::vec2 queuedMouse{0.0f};
  bool queuedHeld[3] = {};
  bool queuedDown[3] = {};
  bool queuedUp[3] = {};
  std::vector<Touch> queuedTouches;
  std::vector<std::string> queuedKeys;
};

InputState& State() {
  static InputState state;
  return state;
}

bool ValidButton(int button) { return button >= 0 && button < 3; }

}  // namespace

glm::vec2 Input::mousePosition() { return State().mouse; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && State().down[b]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && State().held[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && State().up[b]; }
const std::vector<Touch>& Input::touches() { return State().touches; }
int Input::touchCount() { return static_cast<int>(State().touches.size()); }
bool Input::GetKeyDown(const std::string& key) {
  const auto& keys = State().keys;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Input::QueueMousePosition(glm::vec2 position) { State().queuedMouse = position; }

void Input::QueueMouseButton(int button, bool isDown) {
  if (!ValidButton(button)) return;
  InputState& s = State();
  // A press and release inside one frame still reads as a down and an up.
  if (isDown && !s.queuedHeld[button]) s.queuedDown[button] = true;
  if (!isDown && s.queuedHeld[button]) s.queuedUp[button] = true;
  s.queuedHeld[button] = isDown;
}

void Input::QueueTouch(const Touch& touch) {
  auto& queued = State().queuedTouches;
  for (Touch& t : queued)
    if (t.fingerId == touch.fingerId) {
      // A touch that began this frame reads as Began until it ends; an end always shows.
      t.position = touch.position;
      const bool ends = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
      if (ends || t.phase != TouchPhase::Began) t.phase = touch.phase;
      return;
    }
  queued.push_back(touch);
}

void Input::QueueKeyDown(const std::string& key) { State().queuedKeys.push_back(key); }

void Input::BeginFrame() {
  InputState& s = State();
  s.mouse = s.queuedMouse;
  for (int b = 0; b < 3; ++b) {
    s.held[b] = s.queuedHeld[b];
    s.down[b] = s.queuedDown[b];
    s.up[b] = s.queuedUp[b];
    s.queuedDown[b] = s.queuedUp[b] = false;
  }
  s.touches = s.queuedTouches;
  // Touches that go on without news are stationary next frame; ended ones are gone.
  std::erase_if(s.queuedTouches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : s.queuedTouches) t.phase = TouchPhase::Stationary;
  s.keys.swap(s.queuedKeys);
  s.queuedKeys.clear();
}

void Input::Reset() {
  State() = InputState{};
}

}  // namespace engine
