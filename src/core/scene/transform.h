// Transform: position, rotation and scale of an object, and its place in the hierarchy.
//
// Conventions: y is up; an object's forward is its local +z, its up +y, its right +x.
// Euler angles are degrees, applied z first, then x, then y (rotation = Ry * Rx * Rz), and are
// read back in [0, 360).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/scene/component.h"

namespace engine {

class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);  // copies the local values; parent and children are not copied

  glm::vec3 localPosition() const { return localPosition_; }
  void localPosition(glm::vec3 value) {
    localPosition_ = value;
    Touch();
  }
  glm::quat localRotation() const { return localRotation_; }
  void localRotation(glm::quat value) {
    localRotation_ = glm::normalize(value);
    Touch();
  }
  glm::vec3 localScale() const { return localScale_; }
  void localScale(glm::vec3 value) {
    localScale_ = value;
    Touch();
  }
  glm::vec3 localEulerAngles() const;
  void localEulerAngles(glm::vec3 degrees);

  // Inline for an object at the root (most of those that move), whose place is its own.
  glm::vec3 position() const { return parent_ ? PositionUnderParent() : localPosition_; }
  void position(glm::vec3 world) {
    if (parent_)
      PlaceUnderParent(world);
    else
      localPosition_ = world;
    Touch();
  }
  glm::quat rotation() const { return parent_ ? RotationUnderParent() : localRotation_; }
  void rotation(glm::quat world) {
    if (parent_)
      TurnUnderParent(world);
    else
      localRotation_ = glm::normalize(world);
    Touch();
  }
  glm::vec3 eulerAngles() const;
  void eulerAngles(glm::vec3 degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  // Turns so that forward points at target, with up as close to worldUp as it can be.
  void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

  glm::mat4 localToWorldMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;

  Transform* parent() const { return parent_; }
  // Moves this transform under newParent (nullptr: the scene root) at the end of its children.
  // With worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  // A direct child by exact name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;

  void Visit(FieldVisitor& visitor) override;

  // Changes whenever a local value or the parent of this transform is set, and is never given
  // to two transforms: whatever is worked out from the placement of a chain of transforms
  // (a collider's world bounds) stays valid while every stamp up the chain stays the same.
  std::uint64_t changeStamp() const { return stamp_; }

 private:
  friend class Scene;
  friend class GameObject;
  glm::vec3 PositionUnderParent() const;
  glm::quat RotationUnderParent() const;
  void PlaceUnderParent(glm::vec3 world);
  void TurnUnderParent(glm::quat world);
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  // Scenes run on one thread, so a plain counter hands out the stamps.
  static std::uint64_t NextStamp() { return ++lastStamp_; }
  void Touch() { stamp_ = NextStamp(); }
  static inline std::uint64_t lastStamp_ = 0;
  std::uint64_t stamp_ = NextStamp();
};

// Euler degrees (Ry * Rx * Rz) to a rotation and back; angles come back in [0, 360).
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat rotation);
// The rotation whose forward is direction and whose up is as close to up as it can be.
// A zero direction gives the identity.
glm::quat LookRotation(glm::vec3 direction, glm::vec3 up = {0, 1, 0});

}  // namespace engine

// The object, for Component's inline accessors (which are defined there) wherever a Transform is.
#include "core/scene/game_object.h"
