// Virtual cameras: shots that the live camera takes, chosen by priority and eased between.
//
// Rules
// - A VirtualCamera is a pose (its object's position and rotation) and a lens (field of view,
//   orthographic size). It draws nothing; the scene's live camera (camera_system.h) is put where
//   the chosen shot says, once a frame in the late phase.
// - The live shot is the enabled virtual camera of an active object with the highest priority;
//   of equal priorities, the one enabled first. Priorities are read every frame, so raising one
//   is all it takes to switch.
// - When the live shot changes, the camera eases from the pose it has at that moment to the new
//   shot over blendTime seconds (smooth in and out). The new shot is followed while it moves; a
//   change in the middle of a blend starts a new blend from the pose of that moment. The first
//   shot of a scene is taken at once.
// - While a blend runs the live camera itself has the blended pose, so drawing, picking and
//   ScreenToWorldPoint all agree with what is on the screen.
// - With no virtual camera the live camera keeps its own pose.
#pragma once

#include <vector>

#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/component.h"
#include "core/scene/object.h"
#include "core/scene/scene.h"

namespace engine {

class VirtualCamera final : public Component {
 public:
  int priority = 10;
  float fieldOfView = 60.0f;      // vertical, degrees, for a perspective live camera
  float orthographicSize = 5.0f;  // half the view's height, for an orthographic one

  CameraPose pose() const;
  void Visit(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// The scene's virtual cameras and the blend between them; a pose source of the camera system,
// which it installs the first time a virtual camera is enabled.
class VirtualCameraSystem final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Passive;
  static constexpr float kDefaultBlendTime = 0.5f;

  explicit VirtualCameraSystem(Scene& scene) : scene_(scene) {}
  void Step(float) override {}

  // The shot of highest priority, or nullptr.
  VirtualCamera* live() const;
  // True while the camera eases towards the live shot.
  bool blending() const { return blendLeft_ > 0.0f; }
  float blendTime = kDefaultBlendTime;

  // This frame's pose of the live camera (see the rules above).
  std::optional<CameraPose> NextPose(const CameraPose& current, float dt);

  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera) { std::erase(cameras_, &camera); }

 private:
  Scene& scene_;
  bool sourceInstalled_ = false;
  bool everShown_ = false;
  std::vector<VirtualCamera*> cameras_;  // enabled, in the order enabled
  Ref<VirtualCamera> shown_;             // the shot the camera is on or easing towards
  CameraPose from_;                      // where the running blend started
  float blendLeft_ = 0.0f;
};

// Smooth in and out over [0, 1]: 3t^2 - 2t^3.
float EaseInOut(float t);
// The pose a fraction t of the way from a to b (positions and lenses straight, rotations by the
// shortest arc).
CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float t);

}  // namespace engine
