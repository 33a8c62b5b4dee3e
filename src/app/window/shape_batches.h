// What the scene looks like this frame, as lists of shape instances per shape kind: the part of
// drawing that needs no OpenGL, so that tests can check it.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "core/scene/render_shape.h"

namespace engine {
class Scene;
}

namespace app::window {

// One drawn shape. The layout is the instance buffer's (see shape_renderer.cpp).
struct ShapeInstance {
  glm::mat4 model{1.0f};   // object to world, with the shape's offset and the pose; size apart
  glm::mat3 normal{1.0f};  // inverse transpose of model's upper 3 x 3
  glm::vec3 size{1.0f};    // the shape's full extents, applied in the vertex shader
  glm::vec4 color{1.0f};
  glm::vec4 tint{1.0f};  // where the mesh's colours mark it (a model's coat; all of a shape)
};

constexpr int kShapeKinds = 4;
// A cylinder this flat (height over its smaller width) draws as its two lids alone: its wall
// would never cover a pixel. Blob shadows and floor marks are such discs.
constexpr float kFlatCylinder = 0.01f;
constexpr int kDiscKind = kShapeKinds;
constexpr int kMeshKinds = kShapeKinds + 1;

struct ShapeBatches {
  // Indexed by mesh kind: RenderShape::Shape, then kDiscKind for flat cylinders, then the parts
  // of the models loaded (ModelLibrary). Translucent instances (alpha < 1) are drawn after the
  // opaque ones, without writing depth.
  std::vector<std::vector<ShapeInstance>> opaque =
      std::vector<std::vector<ShapeInstance>>(kMeshKinds);
  std::vector<std::vector<ShapeInstance>> translucent =
      std::vector<std::vector<ShapeInstance>>(kMeshKinds);
  std::size_t count() const;
  void clear();
  void Add(std::size_t kind, const ShapeInstance& instance);
};

class ModelLibrary;
class MotionTracker;

// Every enabled RenderShape of every active, non-template object, posed by its animator as of
// time (seconds). A shape that names a model draws the model's parts from models (loaded on
// first use; a shape naming a model is left out without a library); motion, when given, keeps
// each agent's walk and heading from one picture to the next.
void CollectShapes(const engine::Scene& scene, double time, ShapeBatches& out,
                   ModelLibrary* models = nullptr, MotionTracker* motion = nullptr);

}  // namespace app::window
