// How the window shows an agent's animator values: motions of the whole model and of a model's
// parts (legs, arms, head), purely visual (transforms are never written).
//
//   "Walk"                              a walk cycle whose phase follows the distance walked:
//                                       legs and arms swing and the body bobs, as far as the
//                                       agent really moves (one standing still does not walk)
//   "SitDown"                           the model sits lower, its legs forward
//   "ShakeShake" "Burger" "Pizza" "Susi" cooking: a small wobble and a chopping right arm
//   "Eat"                               a small forward nod, the head too
//   "HavePlate" or layer 1 weight > 0.5 arms forward (carrying): a model's arms, and shapes whose
//                                       object name contains "arm" (any case), swing up about
//                                       their top end
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace app::window {

// How an agent has been moving, as the window saw it (motion_tracker.h).
struct Gait {
  float distance = 0.0f;  // metres walked since the window first saw it
  float speed = 0.0f;     // metres a second now, smoothed
};

struct Pose {
  glm::vec3 offset{0.0f};  // in the animator's object frame: x right, y up, z forward
  float armPitch = 0.0f;   // degrees that arms swing forward (carrying)
  // Degrees that a model's parts swing forward about their joints.
  float leftLeg = 0.0f, rightLeg = 0.0f;
  float leftArm = 0.0f, rightArm = 0.0f;
  float head = 0.0f;
};

// The pose that animator shows at time (seconds) after walking as gait says; phase shifts the
// time-driven cycles so that agents do not move in step.
Pose PoseFor(const engine::Animator& animator, double time, const Gait& gait = {},
             float phase = 0.0f);

// The turn of a model's part, about its own origin, in the pose: by the part's name ("LegL",
// "LegR", "ArmL", "ArmR", "Head"); other parts do not turn.
glm::mat4 PartTurn(const std::string& part, const Pose& pose);

// The animator that moves object's shapes: on the object itself or its nearest ancestor, else on
// one of its direct children (a body on the agent's root with the animator on its model child).
const engine::Animator* AnimatorFor(const engine::GameObject& object);

// Whether a shape on this object swings with the arms.
bool IsArm(const engine::GameObject& object);

}  // namespace app::window
