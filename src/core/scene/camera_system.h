// The camera system: which camera is live, and where its pose comes from.
//
// Rules
// - The live camera is the one that the window draws from, that the pointer layer picks through
//   and that Camera::main() returns: the camera chosen with SetLive while it is enabled and its
//   object active; else the enabled camera of an active object tagged "MainCamera"; else the
//   first camera that was enabled (of those still enabled).
// - Its pose (position, rotation, field of view and orthographic size) is its own, as its
//   transform and fields say, unless a pose source drives it. Then, once a frame in the late
//   phase (after updates, tweens and navigation moved everything), the system asks the source
//   for this frame's pose and puts the live camera there.
// - A frame is drawn after it ran, and the next frame's presses are read before anything moves,
//   so a picture and the presses made on it see one camera pose, also in the middle of a blend.
// - Virtual cameras with priorities and eased blends are a pose source: choosing a shot and
//   easing from one to the next is the source's business; the live camera stays the same.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/scene/object.h"
#include "core/scene/scene.h"

namespace engine {

class Camera;

struct CameraPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;      // perspective cameras
  float orthographicSize = 5.0f;  // orthographic cameras
};

CameraPose PoseOf(const Camera& camera);
void ApplyPose(Camera& camera, const CameraPose& pose);

// Where the live camera's pose comes from, when something other than its own transform decides.
class CameraPoseSource {
 public:
  virtual ~CameraPoseSource() = default;
  // This frame's pose, given the pose the live camera has now; none leaves it where it is.
  virtual std::optional<CameraPose> Pose(const CameraPose& current, float dt) = 0;
};

class CameraSystem final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Late;
  explicit CameraSystem(Scene&) {}
  void Step(float dt) override;

  Camera* live() const;
  // Makes camera the live one (nullptr: back to the choice by tag and order).
  void SetLive(Camera* camera) { chosen_ = camera; }
  // The source that drives the live camera from now on (nullptr: its own transform).
  void SetPoseSource(std::unique_ptr<CameraPoseSource> source) { source_ = std::move(source); }
  CameraPoseSource* poseSource() const { return source_.get(); }

  // Kept up to date by the cameras themselves.
  void Add(Camera& camera) { cameras_.push_back(&camera); }
  void Remove(Camera& camera);

 private:
  std::vector<Camera*> cameras_;  // enabled cameras of active objects, in the order enabled
  Ref<Camera> chosen_;
  std::unique_ptr<CameraPoseSource> source_;
};

// The scene's live camera, or nullptr when it has none.
Camera* LiveCamera(Scene& scene);

}  // namespace engine
