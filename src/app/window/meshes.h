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
  // The colour of the corner, multiplied with the shape's; alpha is where the shape's tint
  // applies (1) or not (0), never transparency. Shapes made here are white and tinted all over.
  glm::vec4 color{1.0f};
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// The round meshes take 30 degrees a step, which keeps the outline of a figure's body within
// about half a pixel of a true circle on a phone's screen; a software renderer sets up every
// triangle of every instance on the processor, so steps finer than the eye can tell cost frames.
Mesh MakeBox();
Mesh MakeSphere(int slices = 12, int stacks = 6);
Mesh MakeCylinder(int slices = 12);
Mesh MakeCapsule(int slices = 12, int capStacks = 3);
// A cylinder without its wall: the two lids alone, for cylinders too flat for a wall to show.
Mesh MakeDisc(int slices = 12);
Mesh MakeMesh(engine::RenderShape::Shape shape);

}  // namespace app::window
