#include "app/window/agent_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "core/scene/animator.h"
#include "core/scene/game_object.h"

namespace app::window {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

constexpr float kWalkBob = 0.07f;    // world units, at full stride
constexpr float kStride = 1.1f;      // metres walked in one cycle (two steps)
constexpr float kFullStride = 1.6f;  // metres a second from which the limbs swing fully
constexpr float kLegSwing = 32.0f;   // degrees, at full stride
constexpr float kArmSwing = 26.0f;
constexpr float kSitDrop = 0.3f;
constexpr float kSeatedLegs = 85.0f;
constexpr float kCookWobble = 0.04f;
constexpr float kCookRate = 5.0f;
constexpr float kChopRate = 2.5f;  // chops a second
constexpr float kEatNod = 0.03f;
constexpr float kEatRate = 2.5f;
constexpr float kCarryPitch = 75.0f;

bool Cooking(const engine::Animator& animator) {
  return animator.GetBool("ShakeShake") || animator.GetBool("Burger") ||
         animator.GetBool("Pizza") || animator.GetBool("Susi");
}

glm::mat4 Pitch(float degrees) {
  // Forward (+z) for the lower end of a limb that hangs down from its joint.
  return glm::rotate(glm::mat4(1.0f), glm::radians(-degrees), glm::vec3(1, 0, 0));
}

}  // namespace

Pose PoseFor(const engine::Animator& animator, double time, const Gait& gait, float phase) {
  // Cycles of a few hertz: wrap the time first so that float precision holds over long runs.
  const float t = static_cast<float>(std::fmod(time, 60.0)) + phase;
  Pose pose;
  if (animator.GetBool("Walk")) {
    const float amount = std::clamp(gait.speed / kFullStride, 0.0f, 1.0f);
    const float cycle = std::fmod(gait.distance / kStride, 1.0f) * kTwoPi;
    const float swing = std::sin(cycle) * amount;
    pose.offset.y += kWalkBob * amount * std::abs(std::sin(cycle));
    pose.leftLeg = kLegSwing * swing;
    pose.rightLeg = -kLegSwing * swing;
    pose.leftArm = -kArmSwing * swing;
    pose.rightArm = kArmSwing * swing;
  }
  if (animator.GetBool("SitDown")) {
    pose.offset.y -= kSitDrop;
    pose.leftLeg = pose.rightLeg = kSeatedLegs;
  }
  if (Cooking(animator)) {
    pose.offset.x += kCookWobble * std::sin(t * kTwoPi * kCookRate);
    pose.leftArm = 40.0f;
    pose.rightArm = 55.0f + 30.0f * std::sin(t * kTwoPi * kChopRate);
  }
  if (animator.GetBool("Eat")) {
    const float nod = 0.5f + 0.5f * std::sin(t * kTwoPi * kEatRate);
    pose.offset.z += kEatNod * nod;
    pose.head = 12.0f * nod;
    pose.rightArm = 50.0f + 40.0f * nod;
  }
  if (animator.GetBool("HavePlate") || animator.GetLayerWeight(1) > 0.5f) {
    pose.armPitch = kCarryPitch;
    pose.leftArm = pose.rightArm = kCarryPitch;
  }
  return pose;
}

glm::mat4 PartTurn(const std::string& part, const Pose& pose) {
  if (part == "LegL") return Pitch(pose.leftLeg);
  if (part == "LegR") return Pitch(pose.rightLeg);
  if (part == "ArmL") return Pitch(pose.leftArm);
  if (part == "ArmR") return Pitch(pose.rightArm);
  if (part == "Head")
    return glm::rotate(glm::mat4(1.0f), glm::radians(pose.head), glm::vec3(1, 0, 0));
  return glm::mat4(1.0f);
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
    if (std::tolower(c(i)) != 'a' || std::tolower(c(i + 1)) != 'r' || std::tolower(c(i + 2)) != 'm')
      continue;
    const bool wordStart = i == 0 || !std::isalpha(c(i - 1)) || std::isupper(c(i));
    const bool wordEnd = i + 3 == name.size() || !std::islower(c(i + 3));
    if (wordStart && wordEnd) return true;
  }
  return false;
}

}  // namespace app::window
