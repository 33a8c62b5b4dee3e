#include "core/scene/transform.h"

#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/compat/portable_math.h"
#include "core/scene/fields.h"
#include "core/scene/game_object.h"

namespace engine {
namespace {

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // Values a rounding error below 360 read as 0.
  if (wrapped > 359.9995f) wrapped = 0.0f;
  return wrapped;
}

// The rotation about y (yaw), then x (pitch), then z (roll), as glm's eulerAngleYXZ builds it,
// with the game's own sine and cosine: an object's placement must not depend on the C library.
glm::mat3 RotationYXZ(float yaw, float pitch, float roll) {
  const float ch = compat::Cos(yaw), sh = compat::Sin(yaw);
  const float cp = compat::Cos(pitch), sp = compat::Sin(pitch);
  const float cb = compat::Cos(roll), sb = compat::Sin(roll);
  glm::mat3 m;
  m[0] = {ch * cb + sh * sp * sb, sb * cp, -sh * cb + ch * sp * sb};
  m[1] = {-ch * sb + sh * sp * cb, cb * cp, sb * sh + ch * sp * cb};
  m[2] = {sh * cp, -sp, ch * cp};
  return m;
}

// The inverse of RotationYXZ, as glm's extractEulerAngleYXZ computes it.
glm::vec3 YawPitchRoll(const glm::mat3& m) {
  const float yaw = compat::Atan2(m[2][0], m[2][2]);
  const float c2 = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
  const float pitch = compat::Atan2(-m[2][1], c2);
  const float s1 = compat::Sin(yaw), c1 = compat::Cos(yaw);
  const float roll = compat::Atan2(s1 * m[1][2] - c1 * m[1][0], c1 * m[0][0] - s1 * m[0][2]);
  return {yaw, pitch, roll};
}

}  // namespace

glm::quat EulerToQuat(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::normalize(glm::quat_cast(RotationYXZ(r.y, r.x, r.z)));
}

glm::vec3 QuatToEuler(glm::quat rotation) {
  const glm::vec3 ypr = YawPitchRoll(glm::mat3_cast(glm::normalize(rotation)));
  return {WrapDegrees(glm::degrees(ypr.y)), WrapDegrees(glm::degrees(ypr.x)),
          WrapDegrees(glm::degrees(ypr.z))};
}

glm::quat LookRotation(glm::vec3 direction, glm::vec3 up) {
  if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 forward = glm::normalize(direction);
  glm::vec3 right = glm::cross(up, forward);
  if (glm::dot(right, right) < 1e-12f) {
    // Looking straight along up: any right will do; pick one that is stable.
    right = glm::cross(glm::vec3(0, 0, 1), forward);
    // Reached when direction runs along z as well as up, which makes the z-axis cross product
    // vanish too; x is then perpendicular to it.
    if (glm::dot(right, right) < 1e-12f) right = glm::cross(glm::vec3(1, 0, 0), forward);
  }
  right = glm::normalize(right);
  const glm::vec3 trueUp = glm::cross(forward, right);
  glm::mat3 basis(right, trueUp, forward);  // columns: local x, y, z in world space
  return glm::normalize(glm::quat_cast(basis));
}

// Parent, children and stamp take their default initializers, so the copy starts as a root with a
// stamp of its own.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::localEulerAngles(glm::vec3 degrees) {
  localRotation_ = EulerToQuat(degrees);
  Touch();
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::PositionUnderParent() const {
  return glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f));
}

void Transform::PlaceUnderParent(glm::vec3 world) {
  localPosition_ = glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

glm::quat Transform::RotationUnderParent() const { return parent_->rotation() * localRotation_; }

void Transform::TurnUnderParent(glm::quat world) {
  localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * world);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::eulerAngles(glm::vec3 degrees) { rotation(EulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const {
  // Multiplies per axis and ignores rotation, so under a rotated parent with uneven scale it only
  // approximates the matrix's real stretch.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  rotation(LookRotation(target - position(), worldUp));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_) assert(p != this && "cycle in the hierarchy");
  // World values must be read before the link changes, since these getters go through parent_.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  Touch();
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    position(worldPosition);
    rotation(worldRotation);
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Undoes lossyScale per axis: a world scale of 6 under a parent scale of 2 leaves 3.
    localScale_ = worldScale / parentScale;
    Touch();
  }
  gameObject().RefreshActiveInHierarchy();
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child with the name wins and there is no backtracking: for "Arm/Hand", a second
    // child named Arm is not searched when the first has no Hand.
    for (Transform* child : at->children_)
      if (child->gameObject().name() == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  // An empty path returns this transform itself.
  return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  for (std::size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i] == this) return static_cast<int>(i);
  return 0;
}

void Transform::Visit(FieldVisitor& visitor) {
  visitor.Field("localPosition", localPosition_);
  glm::vec3 euler = localEulerAngles();
  const glm::vec3 before = euler;
  visitor.Field("localEulerAngles", euler);
  // Written back only on a change, because a round trip through Euler angles could slightly alter
  // the stored quaternion even when the visitor just reads.
  if (euler != before) localEulerAngles(euler);
  visitor.Field("localScale", localScale_);
  Touch();  // a visitor may have written the values in place
}

}  // namespace engine
