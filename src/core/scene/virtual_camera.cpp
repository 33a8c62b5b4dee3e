/*
 * Keeps the enabled virtual cameras in a list and turns the best of them into the pose the live
 * camera gets. Enabling a camera adds it and, the first time, installs a small adapter as the
 * camera system's pose source, which forwards each request to NextPose. That method notices a
 * change of shot, restarts the blend from the current pose and counts the remaining time down.
 */
#include "core/scene/virtual_camera.h"

#include "core/scene/camera.h"

#include <algorithm>

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/transform.h"

namespace engine {

namespace {

constexpr float kSliver = 1e-5f;

// Hands the live camera's pose to the scene's virtual cameras.
class VirtualCameraSource final : public CameraPoseSource {
 public:
  explicit VirtualCameraSource(VirtualCameraSystem& system) : system_(system) {}
  std::optional<CameraPose> Pose(const CameraPose& current, float dt) override {
    return system_.NextPose(current, dt);
  }

 private:
  VirtualCameraSystem& system_;
};

}  // namespace

CameraPose VirtualCamera::pose() const {
  const Transform& t = transform();
  return CameraPose{t.position(), t.rotation(), fieldOfView, orthographicSize};
}

void VirtualCamera::OnEnable() { scene().System<VirtualCameraSystem>().Add(*this); }

void VirtualCamera::OnDisable() {
  if (auto* system = scene().FindSystem<VirtualCameraSystem>()) system->Remove(*this);
}

void VirtualCamera::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("priority", priority);
  visitor.Field("fieldOfView", fieldOfView);
  visitor.Field("orthographicSize", orthographicSize);
}

void VirtualCameraSystem::Add(VirtualCamera& camera) {
  cameras_.push_back(&camera);
  if (sourceInstalled_) return;
  // The system lives as long as the scene, so the source's reference to it stays good.
  scene_.System<CameraSystem>().SetPoseSource(std::make_unique<VirtualCameraSource>(*this));
  sourceInstalled_ = true;
}

VirtualCamera* VirtualCameraSystem::live() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : cameras_)
    if (!best || camera->priority > best->priority) best = camera;
  return best;
}

std::optional<CameraPose> VirtualCameraSystem::NextPose(const CameraPose& current, float dt) {
  VirtualCamera* shot = live();
  if (!shot) {
    // Forgetting the shot makes the next one count as a change; everShown_ stays true, so with a
    // positive blendTime it is eased in, not cut to.
    shown_ = nullptr;
    blendLeft_ = 0.0f;
    return std::nullopt;
  }
  if (shown_.Get() != shot) {
    shown_ = shot;
    from_ = current;
    blendLeft_ = everShown_ && blendTime > 0.0f ? blendTime : 0.0f;
    everShown_ = true;
  }
  // Frame times that add up to the blend time in floats may leave a sliver: that ends it too.
  blendLeft_ -= dt;
  if (blendLeft_ <= kSliver) blendLeft_ = 0.0f;
  // The blendTime test also covers a value set to zero in mid-blend, which would otherwise be the
  // divisor below.
  if (blendLeft_ == 0.0f || blendTime <= 0.0f) return shot->pose();
  // With blendTime 0.5, a first frame of 0.1 leaves 0.4, so the fraction is 0.2 and eases to
  // 0.104.
  return BlendPoses(from_, shot->pose(), EaseInOut(1.0f - blendLeft_ / blendTime));
}

float EaseInOut(float t) {
  // Lowering blendTime in mid-blend can make the fraction negative; the clamp holds it at 0.
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float t) {
  CameraPose pose;
  pose.position = glm::mix(a.position, b.position, t);
  pose.rotation = glm::slerp(a.rotation, b.rotation, t);
  pose.fieldOfView = glm::mix(a.fieldOfView, b.fieldOfView, t);
  pose.orthographicSize = glm::mix(a.orthographicSize, b.orthographicSize, t);
  return pose;
}

}  // namespace engine
