#include "app/window/agent_pose.h"

#include <string>
#include <cctype>
#include <cmath>
#include <numbers>

#include "core/scene/animator.h"
#include "core/scene/game_object.h"

namespace app::window {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

constexpr float kWalkBob = 0.07f;    // world units
constexpr float kWalkSteps = 2.0f;   // bobs a second
constexpr float kSitDrop = 0.3f;
constexpr float kCookWobble = 0.04f;
constexpr float kCookRate = 5.0f;
constexpr float kEatNod = 0.03f;
constexpr float kEatRate = 2.5f;
constexpr float kCarryPitch = 75.0f;

}  // namespace

Pose PoseFor(const engine::Animator& animator, double time, float phase) {
  // Cycles of a few hertz: wrap the time first so that float precision holds over long runs.
  const float t = static_cast<float>(std::fmod(time, 60.0)) + phase;
  Pose pose;
  if (animator.GetBool("Walk")) pose.offset.y += kWalkBob * std::abs(std::sin(t * kTwoPi * kWalkSteps * 0.5f));
  if (animator.GetBool("SitDown")) pose.offset.y -= kSitDrop;
  if (animator.GetBool("ShakeShake") || animator.GetBool("Burger") || animator.GetBool("Pizza") ||
      animator.GetBool("Susi"))
    pose.offset.x += kCookWobble * std::sin(t * kTwoPi * kCookRate);
  if (animator.GetBool("Eat")) pose.offset.z += kEatNod * (0.5f + 0.5f * std::sin(t * kTwoPi * kEatRate));
  if (animator.GetBool("HavePlate") || animator.GetLayerWeight(1) > 0.5f) pose.armPitch = kCarryPitch;
  return pose;
}

const engine::Animator* AnimatorFor(const engine::GameObject& object) {
  if (const auto* a = object.GetComponentInParent<engine::Animator>()) return a;
  for (engine::Transform* child : object.transform().children())
    if (const auto* a = child->gameObject().GetComponent<engine::Animator>()) return a;
  return nullptr;
}

bool IsArm(const engine::GameObject& object) {
  // "Arm", "LeftArm", "arm_l", "Arm.R": "arm" at the start of the name or of a word in it,
  // so that "Farmer" or "Alarm" do not count.
  const std::string& name = object.name();
  for (std::size_t i = 0; i + 3 <= name.size(); ++i) {
    const auto c = [&](std::size_t k) { return static_cast<unsigned char>(name[k]); };
    if (std::tolower(c(i)) != 'a' || std::tolower(c(i + 1)) != 'r' || std::tolower(c(i + 2)) != 'm') continue;
    const bool wordStart = i == 0 || !std::isalpha(c(i - 1)) || std::isupper(c(i));
    const bool wordEnd = i + 3 == name.size() || !std::islower(c(i + 3));
    if (wordStart && wordEnd) return true;
  }
  return false;
}

}  // namespace app::window
