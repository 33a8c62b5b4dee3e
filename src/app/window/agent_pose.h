// How the window shows an agent's animator values: a few simple motions of the whole model,
// purely visual (transforms are never written).
//
//   "Walk"                              a vertical bob, two steps a second
//   "SitDown"                           the model sits lower
//   "ShakeShake" "Burger" "Pizza" "Susi" a quick side-to-side wobble (cooking)
//   "Eat"                               a small forward nod
//   "HavePlate" or layer 1 weight > 0.5 arms forward: shapes whose object name contains "arm"
//                                       (any case) swing up about their top end
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace app::window {

struct Pose {
  glm::vec3 offset{0.0f};  // in the animator's object frame: x right, y up, z forward
  float armPitch = 0.0f;   // degrees that arms swing forward
};

// The pose that animator shows at time (seconds); phase shifts the cycles so that agents do not
// move in step.
Pose PoseFor(const engine::Animator& animator, double time, float phase = 0.0f);

// The animator that moves object's shapes: on the object itself or its nearest ancestor, else on
// one of its direct children (a body on the agent's root with the animator on its model child).
const engine::Animator* AnimatorFor(const engine::GameObject& object);

// Whether a shape on this object swings with the arms.
bool IsArm(const engine::GameObject& object);

}  // namespace app::window
