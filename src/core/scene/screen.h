// The size of the screen that the game draws to, in pixels.
#pragma once

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

}  // namespace engine
