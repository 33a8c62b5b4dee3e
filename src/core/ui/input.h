// Input as of this frame: shorthands on the current scene's device (core/input/device.h), for
// game code. The window and tests feed the device; the scene's frame takes its snapshot.
//
// Screen positions are pixels with the origin at the bottom-left corner, y up.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/input/device.h"
#include "core/scene/screen.h"

namespace engine {

class Input {
 public:
  static glm::vec2 mousePosition();
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButton(int button);      // is held
  static bool GetMouseButtonUp(int button);    // went up this frame
  static const std::vector<Touch>& touches();  // touches only; the mouse is a pointer, not a touch
  static int touchCount();
  static bool GetKeyDown(const std::string& key);  // key names: "F1", "Escape", "a", ...
  static bool anyKeyDown();  // some key went down this frame: a cheap test before GetKeyDown
};

}  // namespace engine
