// A gesture of the player robot: what one finger does, as timed presses, moves and a release at
// screen positions (device pixels, origin bottom left), fed into the device as the window feeds
// the mouse.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Device;
}

namespace app::autoplay {

struct GestureStep {
  enum class Kind { Press, Move, Release };
  double at = 0.0;  // seconds after the gesture began
  Kind kind = Kind::Press;
  glm::vec2 position{0.0f};
};

struct Gesture {
  std::vector<GestureStep> steps;  // at never decreasing
  double Length() const { return steps.empty() ? 0.0 : steps.back().at; }
};

// A press and a release on one point, as a quick tap takes.
Gesture Tap(glm::vec2 at);
// A press on from, then moves through every point of path, a step apart, and the release on
// the last one; a short hold on the last point first, so that what lies under it has seen the
// pointer there before the release.
Gesture Drag(glm::vec2 from, const std::vector<glm::vec2>& path, double step = 0.1);

// Queues one step into device as the mouse's primary button.
void Feed(const GestureStep& step, engine::Device& device);

}  // namespace app::autoplay
