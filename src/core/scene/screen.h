// The size of the screen that the game draws to, in pixels: shorthands on the current scene's
// device (see core/input/device.h), for game code.
#pragma once

namespace engine {

class Screen {
 public:
  // Without a current scene: the reference size, 1080 x 1920.
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

}  // namespace engine
