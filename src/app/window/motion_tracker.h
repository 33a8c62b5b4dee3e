// What the window remembers of each animated agent from one picture to the next: how far it has
// walked and how fast it moves now (which drive its walk cycle), and the heading it is shown
// with, which follows its real heading smoothly so that a sudden turn is seen as a turn.
// Purely visual: nothing of the game reads it.
#pragma once

#include <cstdint>
#include <unordered_map>

#include <glm/glm.hpp>

#include "app/window/agent_pose.h"

namespace engine {
class Animator;
}

namespace app::window {

struct Motion {
  Gait gait;
  float shownYaw = 0.0f;  // radians about y, as drawn
  float yaw = 0.0f;       // radians about y, as it is
};

class MotionTracker {
 public:
  // Jumps longer than this in one picture are a move by hand (a drag, a spawn), not a walk.
  static constexpr float kTeleport = 1.5f;
  static constexpr float kTurnRate =
      10.0f;  // of the shown heading towards the real one, per second

  // The agent of animator, at position with heading yaw (radians about y), as of time (seconds).
  const Motion& Track(const engine::Animator& animator, glm::vec3 position, float yaw, double time);
  // After a picture: forgets the agents it did not see (gone, or out of the scene).
  void EndPicture();

 private:
  struct Entry {
    Motion motion;
    glm::vec3 position{0.0f};
    double time = 0.0;
    std::uint64_t picture = 0;
  };
  std::unordered_map<const engine::Animator*, Entry> entries_;
  std::uint64_t picture_ = 1;
};

// The heading of a rotation: radians about y of its forward (+z) axis.
float YawOf(const glm::mat3& rotation);

}  // namespace app::window
