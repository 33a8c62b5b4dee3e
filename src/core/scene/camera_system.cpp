/*
 * Chooses the live camera and, when a pose source is set, moves that camera once per step. The
 * source receives the camera's present pose, and what it returns is written back, so it becomes
 * the starting pose of the next step.
 */
#include "core/scene/camera_system.h"

#include <algorithm>

#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/transform.h"

namespace engine {

CameraPose PoseOf(const Camera& camera) {
  const Transform& t = camera.transform();
  return CameraPose{t.position(), t.rotation(), camera.fieldOfView, camera.orthographicSize};
}

void ApplyPose(Camera& camera, const CameraPose& pose) {
  Transform& t = camera.transform();
  t.position(pose.position);
  t.rotation(pose.rotation);
  camera.fieldOfView = pose.fieldOfView;
  camera.orthographicSize = pose.orthographicSize;
}

void CameraSystem::Step(float dt) {
  if (!source_) return;
  Camera* camera = live();
  if (!camera) return;
  if (const auto pose = source_->Pose(PoseOf(*camera), dt)) ApplyPose(*camera, *pose);
}

// A chosen camera that is disabled stays in chosen_ and is live again once re-enabled.
Camera* CameraSystem::live() const {
  if (Camera* chosen = chosen_.Get(); chosen && chosen->isActiveAndEnabled()) return chosen;
  for (Camera* camera : cameras_)
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
  return cameras_.empty() ? nullptr : cameras_.front();
}

// Re-enabling appends the camera again, so it loses its earlier place in the fallback order.
void CameraSystem::Remove(Camera& camera) { std::erase(cameras_, &camera); }

Camera* LiveCamera(Scene& scene) {
  const CameraSystem* cameras = scene.FindSystem<CameraSystem>();
  return cameras ? cameras->live() : nullptr;
}

}  // namespace engine
