#include "app/window/meshes.h"

#include <cmath>
#include <numbers>

namespace app::window {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Rings of a latitude-longitude grid, top ring first, each of slices vertices that close on
// themselves (no seam: the meshes carry no texture coordinates). Triangles wind
// counter-clockwise seen from outside.
void StitchRings(Mesh& mesh, std::uint32_t first, int rings, int slices) {
  const auto width = static_cast<std::uint32_t>(slices);
  for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(rings); ++i)
    for (std::uint32_t j = 0; j < width; ++j) {
      const std::uint32_t a = first + i * width + j, b = first + i * width + (j + 1) % width;
      const std::uint32_t c = a + width, d = b + width;
      mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
    }
}

// A fan from apex to the ring of slices vertices at first. above: the apex is above the ring
// (a top cap or lid, seen from above) rather than below it.
void AddFan(Mesh& mesh, std::uint32_t apex, std::uint32_t first, int slices, bool above) {
  const auto width = static_cast<std::uint32_t>(slices);
  for (std::uint32_t j = 0; j < width; ++j) {
    const std::uint32_t a = first + j, b = first + (j + 1) % width;
    if (above)
      mesh.indices.insert(mesh.indices.end(), {apex, b, a});
    else
      mesh.indices.insert(mesh.indices.end(), {a, b, apex});
  }
}

std::uint32_t NextIndex(const Mesh& mesh) {
  return static_cast<std::uint32_t>(mesh.vertices.size());
}

float Angle(int j, int slices) {
  return 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
}

glm::vec3 OnSphere(float phi, float theta) {
  return {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
}

void AddSphereVertex(Mesh& mesh, float phi, float theta, float cap) {
  const glm::vec3 n = OnSphere(phi, theta);
  mesh.vertices.push_back({n * 0.5f, n, cap});
}

void AddSphereRing(Mesh& mesh, float phi, int slices, float cap) {
  for (int j = 0; j < slices; ++j) AddSphereVertex(mesh, phi, Angle(j, slices), cap);
}

// A flat lid at height y (+-0.5) facing up or down: a centre and its rim.
void AddLid(Mesh& mesh, float y, int slices) {
  const glm::vec3 n{0.0f, y * 2.0f, 0.0f};
  const std::uint32_t centre = NextIndex(mesh);
  mesh.vertices.push_back({glm::vec3(0.0f, y, 0.0f), n, 0.0f});
  for (int j = 0; j < slices; ++j) {
    const float theta = Angle(j, slices);
    mesh.vertices.push_back(
        {glm::vec3(std::cos(theta) * 0.5f, y, std::sin(theta) * 0.5f), n, 0.0f});
  }
  AddFan(mesh, centre, centre + 1, slices, y > 0.0f);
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
      for (const glm::vec2 k :
           {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        mesh.vertices.push_back({c + (u * k.x + v * k.y) * 0.5f, n, 0.0f});
      mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  return mesh;
}

Mesh MakeSphere(int slices, int stacks) {
  Mesh mesh;
  AddSphereVertex(mesh, 0.0f, 0.0f, 0.0f);  // the north pole
  for (int i = 1; i < stacks; ++i)
    AddSphereRing(mesh, kPi * static_cast<float>(i) / static_cast<float>(stacks), slices, 0.0f);
  AddSphereVertex(mesh, kPi, 0.0f, 0.0f);  // the south pole
  const std::uint32_t south = NextIndex(mesh) - 1;
  AddFan(mesh, 0, 1, slices, true);
  StitchRings(mesh, 1, stacks - 1, slices);
  AddFan(mesh, south, south - static_cast<std::uint32_t>(slices), slices, false);
  return mesh;
}

Mesh MakeCylinder(int slices) {
  Mesh mesh;
  // The wall: two rings with horizontal normals.
  for (float y : {0.5f, -0.5f})
    for (int j = 0; j < slices; ++j) {
      const glm::vec3 n{std::cos(Angle(j, slices)), 0.0f, std::sin(Angle(j, slices))};
      mesh.vertices.push_back({glm::vec3(n.x * 0.5f, y, n.z * 0.5f), n, 0.0f});
    }
  StitchRings(mesh, 0, 2, slices);
  AddLid(mesh, 0.5f, slices);
  AddLid(mesh, -0.5f, slices);
  return mesh;
}

Mesh MakeDisc(int slices) {
  Mesh mesh;
  AddLid(mesh, 0.5f, slices);
  AddLid(mesh, -0.5f, slices);
  return mesh;
}

Mesh MakeCapsule(int slices, int capStacks) {
  Mesh mesh;
  // Upper hemisphere down to the equator, then the equator again for the lower one: the band
  // between the two equator rings becomes the straight wall once the shader pulls them apart.
  AddSphereVertex(mesh, 0.0f, 0.0f, 1.0f);
  for (int i = 1; i <= capStacks; ++i)
    AddSphereRing(mesh, 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capStacks), slices,
                  1.0f);
  for (int i = 0; i < capStacks; ++i)
    AddSphereRing(mesh, 0.5f * kPi * (1.0f + static_cast<float>(i) / static_cast<float>(capStacks)),
                  slices, -1.0f);
  AddSphereVertex(mesh, kPi, 0.0f, -1.0f);
  const std::uint32_t south = NextIndex(mesh) - 1;
  AddFan(mesh, 0, 1, slices, true);
  StitchRings(mesh, 1, 2 * capStacks, slices);
  AddFan(mesh, south, south - static_cast<std::uint32_t>(slices), slices, false);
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
