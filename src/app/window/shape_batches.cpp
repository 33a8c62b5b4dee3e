/*
 * Turns a scene's render shapes into lists of instances, grouped by mesh kind and split into
 * opaque and translucent. CollectShapes empties the batches, works out one WorldPose per animator
 * and places each shape by it. A shape that names a model goes through AddModel, which adds an
 * instance per part; the others add one built-in mesh. A MotionTracker, when given, is fed through
 * PoseOf and closed with EndPicture, so one call must stand for one picture.
 */
#include "app/window/shape_batches.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/window/agent_pose.h"
#include "app/window/model_library.h"
#include "app/window/motion_tracker.h"
#include "core/scene/animator.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace app::window {
namespace {

// How an animator moves its shapes in the world. The defaults change nothing, which suits objects
// without an animator.
struct WorldPose {
  glm::vec3 offset{0.0f};  // world units
  glm::mat4 turn{1.0f};    // world: the shown heading's difference from the real one
  Pose pose;
};

// A phase in [0, 1) s from the animator's identity, so that agents do not bob in step.
float PhaseOf(const engine::Animator& animator) {
  // Neighbouring slots land far apart: slot 1 gives 0.618, slot 2 gives 0.236.
  return std::fmod(static_cast<float>(animator.SlotIndex()) * 0.618034f, 1.0f);
}

// The mesh that draws shape of the given size (full extents).
std::size_t MeshKind(engine::RenderShape::Shape shape, glm::vec3 size) {
  // Expects sizes that are not negative, as CollectShapes passes them: a negative height would
  // count as flat.
  if (shape == engine::RenderShape::Shape::Cylinder &&
      size.y <= kFlatCylinder * std::min(size.x, size.z))
    return kDiscKind;
  return static_cast<std::size_t>(shape);
}

WorldPose PoseOf(const engine::Animator& animator, double time, MotionTracker* motion) {
  WorldPose world;
  const engine::Transform& t = animator.transform();
  Gait gait;
  if (motion) {
    const glm::mat3 rotation = glm::mat3_cast(t.rotation());
    const Motion& m = motion->Track(animator, t.position(), YawOf(rotation), time);
    gait = m.gait;
    if (const float behind = m.shownYaw - m.yaw; behind != 0.0f) {
      const glm::vec3 pivot = t.position();
      // Turns about the agent's own position instead of the world's origin. A real heading of 90
      // degrees shown as 60 gives a turn of -30.
      world.turn = glm::translate(glm::mat4(1.0f), pivot) *
                   glm::rotate(glm::mat4(1.0f), behind, glm::vec3(0, 1, 0)) *
                   glm::translate(glm::mat4(1.0f), -pivot);
    }
  }
  world.pose = PoseFor(animator, time, gait, PhaseOf(animator));
  // The pose's offset is in the agent's frame, so it is rotated into world axes; the transform's
  // scale does not affect it.
  world.offset = t.rotation() * world.pose.offset;
  return world;
}

void AddInstance(ShapeBatches& out, std::size_t kind, const glm::mat4& model, glm::vec3 size,
                 glm::vec4 color, glm::vec4 tint) {
  ShapeInstance instance;
  instance.model = model;
  const glm::mat3 linear(model);
  // The inverse transpose keeps normals perpendicular under uneven scaling. A matrix flattened to
  // almost no volume has no usable inverse and gets the identity.
  instance.normal =
      std::abs(glm::determinant(linear)) > 1e-12f ? glm::inverseTranspose(linear) : glm::mat3(1.0f);
  instance.size = size;
  instance.color = color;
  instance.tint = tint;
  out.Add(kind, instance);
}

void AddModel(ShapeBatches& out, const Model& model, const glm::mat4& placed,
              const engine::RenderShape& shape, const Pose& pose) {
  // Fitted into the shape's box: the model's bounds scaled to size and centred on offset. A
  // flat model (a floor) keeps its thickness.
  const glm::vec3 extent = model.data.max - model.data.min;
  glm::vec3 scale(1.0f);
  // Each axis is fitted alone: an extent of 2 in a box of 3 scales by 1.5. The threshold avoids
  // dividing by almost zero.
  for (int i = 0; i < 3; ++i)
    if (extent[i] > 1e-4f) scale[i] = shape.size[i] / extent[i];
  // Read from right to left: centre the bounds on the origin, scale them, then move them to the
  // shape's offset.
  const glm::mat4 scaled =
      glm::translate(placed, shape.offset) * glm::scale(glm::mat4(1.0f), scale) *
      glm::translate(glm::mat4(1.0f), -(model.data.min + model.data.max) * 0.5f);
  glm::vec4 color = glm::clamp(shape.color, glm::vec4(0.0f), glm::vec4(1.0f));
  const glm::vec4 tint = glm::clamp(shape.materialColor, glm::vec4(0.0f), glm::vec4(1.0f));
  // The material's alpha fades the whole model, so it goes into color and the tint is passed on
  // with alpha 1. Two alphas of 0.5 give 0.25, which Add files as translucent.
  color.w *= tint.w;
  if (color.w <= 0.0f) return;
  for (std::size_t i = 0; i < model.data.parts.size(); ++i) {
    const ModelPart& part = model.data.parts[i];
    // kinds runs parallel to parts, as ModelLibrary::Get fills it. The turn is applied before the
    // placement, so a part turns about its own joint. The size is 1 because the matrix already
    // holds the scale.
    AddInstance(out, static_cast<std::size_t>(model.kinds[i]),
                scaled * part.placement * PartTurn(part.name, pose), glm::vec3(1.0f), color,
                glm::vec4(glm::vec3(tint), 1.0f));
  }
}

}  // namespace

std::size_t ShapeBatches::count() const {
  std::size_t n = 0;
  for (const auto& v : opaque) n += v.size();
  for (const auto& v : translucent) n += v.size();
  return n;
}

void ShapeBatches::clear() {
  // Only the inner lists are emptied; they keep their memory for the next picture.
  for (auto& v : opaque) v.clear();
  for (auto& v : translucent) v.clear();
}

void ShapeBatches::Add(std::size_t kind, const ShapeInstance& instance) {
  auto& lists = instance.color.w < 0.999f ? translucent : opaque;
  if (lists.size() <= kind) {
    // Both vectors grow together, so a kind that is valid in one is valid in the other.
    opaque.resize(kind + 1);
    translucent.resize(kind + 1);
  }
  lists[kind].push_back(instance);
}

void CollectShapes(const engine::Scene& scene, double time, ShapeBatches& out, ModelLibrary* models,
                   MotionTracker* motion) {
  out.clear();
  std::unordered_map<const engine::Animator*, WorldPose> poses;
  for (const auto& object : scene.objects()) {
    if (object->isTemplate() || !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      const auto* shape = dynamic_cast<const engine::RenderShape*>(component.get());
      if (!shape || !shape->enabled()) continue;

      WorldPose pose;
      if (const engine::Animator* animator = AnimatorFor(*object)) {
        auto [it, fresh] = poses.try_emplace(animator);
        // An animator's shapes share the pose worked out for the first of them, so the whole agent
        // moves as one.
        if (fresh) it->second = PoseOf(*animator, time, motion);
        pose = it->second;
      }
      // From right to left: the object's own placement, the turn to the shown heading, then the
      // pose's offset in world units.
      const glm::mat4 placed = glm::translate(glm::mat4(1.0f), pose.offset) * pose.turn *
                               object->transform().localToWorldMatrix();
      if (!shape->model.empty()) {
        // Without a library such a shape is not drawn at all. Get may read the file here, and its
        // ContentError passes on to the caller.
        if (models) AddModel(out, models->Get(shape->model), placed, *shape, pose.pose);
        continue;
      }

      glm::mat4 local = glm::translate(glm::mat4(1.0f), shape->offset);
      if (pose.pose.armPitch != 0.0f && IsArm(*object)) {
        // Swing about the top end of the arm, towards the object's forward (+z).
        const glm::vec3 pivot = shape->offset + glm::vec3(0.0f, shape->size.y * 0.5f, 0.0f);
        // A positive angle about x would carry the hanging end towards -z, hence the minus sign.
        local =
            glm::translate(glm::mat4(1.0f), pivot) *
            glm::rotate(glm::mat4(1.0f), glm::radians(-pose.pose.armPitch), glm::vec3(1, 0, 0)) *
            glm::translate(glm::mat4(1.0f), -pivot) * local;
      }
      const glm::vec4 color = glm::clamp(shape->finalColor(), glm::vec4(0.0f), glm::vec4(1.0f));
      if (color.w <= 0.0f) continue;
      // The value is about to serve as a mesh kind, so one outside the built-in shapes must not
      // get through. The cast makes a negative value large, so it is skipped too.
      if (static_cast<std::size_t>(shape->shape) >= static_cast<std::size_t>(kShapeKinds)) continue;
      AddInstance(out, MeshKind(shape->shape, glm::abs(shape->size)), placed * local,
                  glm::abs(shape->size), color, glm::vec4(1.0f));
    }
  }
  // Comes after the loop because agents not tracked by now are forgotten, such as those whose
  // shapes are all inactive.
  if (motion) motion->EndPicture();
}

}  // namespace app::window
