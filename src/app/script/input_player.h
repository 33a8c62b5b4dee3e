// Plays an input script into a device, frame by frame: before each frame, every event whose time
// the frame reaches is fed, in file order, as the window feeds its events. Script pixels (top-
// left origin, 1080 x 1920) are scaled to the device's screen and flipped to its bottom-left
// origin; named targets are looked up in the active scene when their event is played.
#pragma once

#include <cstddef>

#include <glm/glm.hpp>

#include "app/script/input_script.h"

namespace engine {
class Device;
class Scene;
}  // namespace engine

namespace app {

class InputPlayer {
 public:
  explicit InputPlayer(InputScript script) : script_(std::move(script)) {}

  // Feeds the events of the frame about to run for dt game seconds. A target that names nothing
  // (or lies behind the camera) throws an InputScriptError: "input script FILE:LINE: ...".
  void BeforeFrame(engine::Device& device, float dt);
  bool finished() const { return next_ == script_.events.size(); }

  // Where an event's position lies on device's screen (bottom-left origin), in scene.
  glm::vec2 ScreenPosition(const ScriptEvent& event, const engine::Device& device,
                           engine::Scene* scene) const;

 private:
  void Feed(const ScriptEvent& event, engine::Device& device) const;

  InputScript script_;
  std::size_t next_ = 0;
  double time_ = 0.0;  // game time of the frames run so far
};

}  // namespace app
