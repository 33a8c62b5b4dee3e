// Unit meshes of the four shape kinds, made once when the window opens.
//
// Every mesh fits the cube [-0.5, 0.5]^3, so that a RenderShape's size (its full extents) scales
// it directly. The capsule is the exception that scaling cannot give: its vertices carry a cap
// value (+1 upper hemisphere, -1 lower) and the vertex shader moves the hemispheres apart so that
// the caps stay round whatever the size (see shape_renderer.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/scene/render_shape.h"

namespace app::window {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  float cap;  // capsule only: +1 or -1 for the hemispheres, 0 elsewhere
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

Mesh MakeBox();
Mesh MakeSphere(int slices = 16, int stacks = 10);
Mesh MakeCylinder(int slices = 16);
Mesh MakeCapsule(int slices = 16, int capStacks = 4);
Mesh MakeMesh(engine::RenderShape::Shape shape);

}  // namespace app::window
