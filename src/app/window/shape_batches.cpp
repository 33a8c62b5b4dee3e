/*
 * Turns the scene's objects into lists of shape instances, sorted by mesh kind and by whether they
 * blend. CollectShapes walks the objects, looks up the pose of each one's animator, builds the
 * model and normal matrices and files the instance under the kind MeshKind picks. Nothing is kept
 * between calls except the storage of the caller's batches.
 */
#include "app/window/shape_batches.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/window/agent_pose.h"
#include "core/scene/animator.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace app::window {
namespace {

struct WorldPose {
  glm::vec3 offset{0.0f};  // world units
  float armPitch = 0.0f;
};

// A phase in [0, 1) s from the animator's identity, so that agents do not bob in step.
float PhaseOf(const engine::Animator& animator) {
  // Slots 0, 1, 2 and 3 give about 0, 0.618, 0.236 and 0.854, so neighbouring slots land far
  // apart.
  return std::fmod(static_cast<float>(animator.SlotIndex()) * 0.618034f, 1.0f);
}

// The mesh that draws shape of the given size (full extents).
std::size_t MeshKind(engine::RenderShape::Shape shape, glm::vec3 size) {
  // With widths 2 and 1 the limit is 0.01: a height of 0.005 draws as a disc, one of 0.05 keeps
  // its wall.
  if (shape == engine::RenderShape::Shape::Cylinder && size.y <= kFlatCylinder * std::min(size.x, size.z))
    return kDiscKind;
  return static_cast<std::size_t>(shape);
}

}  // namespace

std::size_t ShapeBatches::count() const {
  std::size_t n = 0;
  for (int k = 0; k < kMeshKinds; ++k) n += opaque[k].size() + translucent[k].size();
  return n;
}

void ShapeBatches::clear() {
  for (auto& v : opaque) v.clear();
  for (auto& v : translucent) v.clear();
}

void CollectShapes(const engine::Scene& scene, double time, ShapeBatches& out) {
  out.clear();
  // One pose per animator, worked out at its first shape and reused, so that all parts of a figure
  // move together.
  std::unordered_map<const engine::Animator*, WorldPose> poses;
  for (const auto& object : scene.objects()) {
    if (object->isTemplate() || !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      const auto* shape = dynamic_cast<const engine::RenderShape*>(component.get());
      if (!shape || !shape->enabled()) continue;

      WorldPose pose;
      if (const engine::Animator* animator = AnimatorFor(*object)) {
        auto [it, fresh] = poses.try_emplace(animator);
        if (fresh) {
          const Pose p = PoseFor(*animator, time, PhaseOf(*animator));
          // The offset is turned into world axes here because it is applied outside the object's
          // own matrix below.
          it->second.offset = animator->transform().rotation() * p.offset;
          it->second.armPitch = p.armPitch;
        }
        pose = it->second;
      }

      glm::mat4 local = glm::translate(glm::mat4(1.0f), shape->offset);
      if (pose.armPitch != 0.0f && IsArm(*object)) {
        // Swing about the top end of the arm, towards the object's forward (+z).
        const glm::vec3 pivot = shape->offset + glm::vec3(0.0f, shape->size.y * 0.5f, 0.0f);
        // Read from right to left: pivot to the origin, turn, and back. The minus sign makes a
        // positive pitch swing forward: at 90 degrees a point 1 below the pivot ends 1 in front of
        // it.
        local = glm::translate(glm::mat4(1.0f), pivot) *
                glm::rotate(glm::mat4(1.0f), glm::radians(-pose.armPitch), glm::vec3(1, 0, 0)) *
                glm::translate(glm::mat4(1.0f), -pivot) * local;
      }
      ShapeInstance instance;
      instance.model = glm::translate(glm::mat4(1.0f), pose.offset) *
                       object->transform().localToWorldMatrix() * local;
      const glm::mat3 linear(instance.model);
      // A matrix flattened by a zero scale has no inverse; the identity keeps the normals finite.
      instance.normal = std::abs(glm::determinant(linear)) > 1e-12f ? glm::inverseTranspose(linear)
                                                                  : glm::mat3(1.0f);
      instance.size = glm::abs(shape->size);
      instance.color = glm::clamp(shape->finalColor(), glm::vec4(0.0f), glm::vec4(1.0f));
      if (instance.color.w <= 0.0f) continue;
      // A shape value beyond the known kinds would index past the batch arrays.
      if (static_cast<std::size_t>(shape->shape) >= static_cast<std::size_t>(kShapeKinds)) continue;
      // Alpha of 0.999 or more counts as opaque, so rounding does not send a solid shape to the
      // blended pass.
      const std::size_t kind = MeshKind(shape->shape, instance.size);
      (instance.color.w < 0.999f ? out.translucent : out.opaque)[kind].push_back(instance);
    }
  }
}

}  // namespace app::window
