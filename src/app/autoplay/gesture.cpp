/*
 * Builds taps and drags as lists of timed steps, and queues a single step into the device when the
 * caller finds it due.
 */
#include "app/autoplay/gesture.h"

#include "core/input/device.h"

namespace app::autoplay {

using Kind = GestureStep::Kind;

Gesture Tap(glm::vec2 at) { return Gesture{{{0.0, Kind::Press, at}, {0.1, Kind::Release, at}}}; }

Gesture Drag(glm::vec2 from, const std::vector<glm::vec2>& path, double step) {
  Gesture gesture;
  gesture.steps.push_back({0.0, Kind::Press, from});
  double t = 0.0;
  // The first move stays on the pressed point: a drag starts where the finger went down.
  gesture.steps.push_back({t += step, Kind::Move, from});
  for (const glm::vec2& p : path) gesture.steps.push_back({t += step, Kind::Move, p});
  const glm::vec2 end = path.empty() ? from : path.back();
  // With one path point and a step of 0.1, press at 0.0, moves at 0.1, 0.2 and 0.4, release at
  // 0.5.
  gesture.steps.push_back({t += 2 * step, Kind::Move, end});
  gesture.steps.push_back({t += step, Kind::Release, end});
  return gesture;
}

void Feed(const GestureStep& step, engine::Device& device) {
  device.QueueMousePosition(step.position);
  if (step.kind != Kind::Move) device.QueueMouseButton(0, step.kind == Kind::Press);
}

}  // namespace app::autoplay
