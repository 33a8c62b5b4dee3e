/*
 * Turns an agent's successive positions and headings into a walked distance, a smoothed speed and
 * a lagging heading. Track updates the entry kept per animator and stamps it with the current
 * picture number. EndPicture drops entries without that stamp and advances the number, so it must
 * follow all of a picture's Track calls.
 */
#include "app/window/motion_tracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app::window {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSpeedSmoothing = 0.15f;  // seconds

// a - b, wrapped into (-pi, pi].
float AngleBetween(float a, float b) {
  // fmod leaves d within one full turn either way, so a single correction is enough: 350 degrees
  // becomes -10.
  float d = std::fmod(a - b, 2.0f * kPi);
  if (d > kPi) d -= 2.0f * kPi;
  if (d <= -kPi) d += 2.0f * kPi;
  return d;
}

}  // namespace

float YawOf(const glm::mat3& rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  return std::atan2(forward.x, forward.z);
}

const Motion& MotionTracker::Track(const engine::Animator& animator, glm::vec3 position, float yaw,
                                   double time) {
  auto [it, fresh] = entries_.try_emplace(&animator);
  Entry& e = it->second;
  if (fresh || e.picture + 1 < picture_) {
    e = Entry{};
    e.motion.shownYaw = e.motion.yaw = yaw;
  } else if (const double dt = time - e.time; dt > 0.0) {
    // Height is left out: only movement over the ground counts as walking.
    const float step = glm::length(glm::vec2(position.x - e.position.x, position.z - e.position.z));
    const auto seconds = static_cast<float>(dt);
    const float speed = step > kTeleport ? 0.0f : step / seconds;
    if (step <= kTeleport) e.motion.gait.distance += step;
    // A frame of 0.05 s closes a third of the gap; the cap at 1 stops a long frame from
    // overshooting.
    e.motion.gait.speed +=
        (speed - e.motion.gait.speed) * std::min(1.0f, seconds / kSpeedSmoothing);
    // The shown heading closes most of the gap in a tenth of a second, whatever the frame rate.
    const float follow = 1.0f - std::exp(-kTurnRate * seconds);
    e.motion.shownYaw += AngleBetween(yaw, e.motion.shownYaw) * follow;
    e.motion.yaw = yaw;
  }
  e.position = position;
  e.time = time;
  e.picture = picture_;
  return e.motion;
}

void MotionTracker::EndPicture() {
  std::erase_if(entries_, [this](const auto& entry) { return entry.second.picture != picture_; });
  ++picture_;
}

}  // namespace app::window
