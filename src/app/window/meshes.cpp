#include "app/window/meshes.h"

#include <cmath>
#include <numbers>

namespace app::window {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Rows of a latitude-longitude grid, top row first, each row slices + 1 vertices (the seam is
// doubled so that every row closes). Triangles wind counter-clockwise seen from outside.
void StitchRows(Mesh& mesh, std::uint32_t first, int rows, int slices) {
  const auto width = static_cast<std::uint32_t>(slices + 1);
  for (int i = 0; i + 1 < rows; ++i)
    for (int j = 0; j < slices; ++j) {
      const std::uint32_t a = first + static_cast<std::uint32_t>(i) * width + static_cast<std::uint32_t>(j);
      const std::uint32_t b = a + 1, c = a + width, d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
    }
}

glm::vec3 OnSphere(float phi, float theta) {
  return {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
}

void AddSphereRow(Mesh& mesh, float phi, int slices, float cap) {
  for (int j = 0; j <= slices; ++j) {
    const glm::vec3 n = OnSphere(phi, 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices));
    mesh.vertices.push_back({n * 0.5f, n, cap});
  }
}

}  // namespace

Mesh MakeBox() {
  Mesh mesh;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      const glm::vec3 n = axes[axis] * sign;
      // u x v = n, so the corners below go counter-clockwise seen from outside.
      const glm::vec3 u = axes[(axis + 1) % 3] * sign;
      const glm::vec3 v = axes[(axis + 2) % 3];
      const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
      const glm::vec3 c = n * 0.5f;
      for (const glm::vec2 k : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        mesh.vertices.push_back({c + (u * k.x + v * k.y) * 0.5f, n, 0.0f});
      mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  return mesh;
}

Mesh MakeSphere(int slices, int stacks) {
  Mesh mesh;
  for (int i = 0; i <= stacks; ++i)
    AddSphereRow(mesh, kPi * static_cast<float>(i) / static_cast<float>(stacks), slices, 0.0f);
  StitchRows(mesh, 0, stacks + 1, slices);
  return mesh;
}

Mesh MakeCylinder(int slices) {
  Mesh mesh;
  // The wall: two rows with horizontal normals.
  for (float y : {0.5f, -0.5f})
    for (int j = 0; j <= slices; ++j) {
      const float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
      const glm::vec3 n{std::cos(theta), 0.0f, std::sin(theta)};
      mesh.vertices.push_back({glm::vec3(n.x * 0.5f, y, n.z * 0.5f), n, 0.0f});
    }
  StitchRows(mesh, 0, 2, slices);
  // The two lids, each a fan around its centre with its own flat normal.
  for (float y : {0.5f, -0.5f}) {
    const glm::vec3 n{0.0f, y * 2.0f, 0.0f};
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({glm::vec3(0.0f, y, 0.0f), n, 0.0f});
    for (int j = 0; j <= slices; ++j) {
      const float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
      mesh.vertices.push_back({glm::vec3(std::cos(theta) * 0.5f, y, std::sin(theta) * 0.5f), n, 0.0f});
    }
    for (int j = 0; j < slices; ++j) {
      const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(j), b = a + 1;
      if (y > 0) mesh.indices.insert(mesh.indices.end(), {centre, b, a});
      else mesh.indices.insert(mesh.indices.end(), {centre, a, b});
    }
  }
  return mesh;
}

Mesh MakeCapsule(int slices, int capStacks) {
  Mesh mesh;
  // Upper hemisphere down to the equator, then the equator again for the lower one: the band
  // between the two equator rows becomes the straight wall once the shader pulls them apart.
  for (int i = 0; i <= capStacks; ++i)
    AddSphereRow(mesh, 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capStacks), slices, 1.0f);
  for (int i = 0; i <= capStacks; ++i)
    AddSphereRow(mesh, 0.5f * kPi * (1.0f + static_cast<float>(i) / static_cast<float>(capStacks)), slices,
                 -1.0f);
  StitchRows(mesh, 0, 2 * capStacks + 2, slices);
  return mesh;
}

Mesh MakeMesh(engine::RenderShape::Shape shape) {
  switch (shape) {
    case engine::RenderShape::Shape::Box: return MakeBox();
    case engine::RenderShape::Shape::Sphere: return MakeSphere();
    case engine::RenderShape::Shape::Cylinder: return MakeCylinder();
    case engine::RenderShape::Shape::Capsule: return MakeCapsule();
  }
  return MakeBox();
}

}  // namespace app::window
