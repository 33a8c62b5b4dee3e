// Input as of this frame: mouse, touches and keys. The window (or a test) queues what happened
// since the last frame; the scene's frame takes the snapshot at its start.
//
// Screen positions are pixels with the origin at the bottom-left corner, y up.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/scene/screen.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Readers, as of the current frame.
  static glm::vec2 mousePosition();
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButton(int button);      // is held
  static bool GetMouseButtonUp(int button);    // went up this frame
  static const std::vector<Touch>& touches();
  static int touchCount();
  static bool GetKeyDown(const std::string& key);  // key names: "F1", "Escape", "a", ...

  // Feeders, for the window and tests; they take effect at the next BeginFrame.
  static void QueueMousePosition(glm::vec2 position);
  static void QueueMouseButton(int button, bool down);
  static void QueueTouch(const Touch& touch);
  static void QueueKeyDown(const std::string& key);

  // Takes the snapshot of the new frame (the scene calls it first thing in a frame).
  static void BeginFrame();
  // Forgets everything, queued and current (tests).
  static void Reset();
};

}  // namespace engine
