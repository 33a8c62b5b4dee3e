// The unit meshes that the window draws shapes with: inside the unit cube, closed where the
// shape is, with every triangle and every normal facing outwards, so that back-face culling
// keeps the faces that the viewer sees.
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "app/window/meshes.h"

namespace {

using app::window::Mesh;
using Point =
    std::array<long, 3>;  // a position rounded, so that the corners that faces share match

// Where the vertex ends up for a shape 1.5 tall: the capsule's hemispheres move apart by
// their cap value (as the vertex shader does), every other mesh stays as it is.
glm::vec3 Placed(const app::window::MeshVertex& v) {
  return v.position + glm::vec3(0.0f, 0.25f * v.cap, 0.0f);
}

Point Rounded(glm::vec3 p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

struct Case {
  const char* name;
  Mesh mesh;
  bool closed;  // every edge is shared by two faces (the disc's two lids are apart)
  std::size_t triangles;
};

TEST(Meshes, FitTheUnitCubeAndFaceOutwards) {
  const Case cases[] = {
      {"box", app::window::MakeBox(), true, 12},
      {"sphere", app::window::MakeSphere(12, 6), true, 2 * 12 * 5},
      {"cylinder", app::window::MakeCylinder(12), true, 4 * 12},
      {"capsule", app::window::MakeCapsule(12, 3), true, 4 * 12 * 3},
      {"disc", app::window::MakeDisc(12), false, 2 * 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = c.mesh;
    ASSERT_EQ(m.indices.size(), 3 * c.triangles);
    for (const auto& v : m.vertices) {
      const glm::vec3 extent = glm::abs(v.position);
      EXPECT_LE(glm::max(extent.x, glm::max(extent.y, extent.z)), 0.5f + 1e-6f);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
      EXPECT_GT(glm::dot(v.normal, Placed(v)), 0.0f);
    }
    std::map<std::pair<Point, Point>, int> edges;  // directed edge -> uses
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const std::uint32_t i[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
      for (std::uint32_t k : i) ASSERT_LT(k, m.vertices.size());
      const glm::vec3 a = Placed(m.vertices[i[0]]), b = Placed(m.vertices[i[1]]),
                      c3 = Placed(m.vertices[i[2]]);
      const glm::vec3 normal = glm::cross(b - a, c3 - a);
      EXPECT_GT(glm::length(normal), 1e-6f) << "triangle " << t / 3 << " has no area";
      EXPECT_GT(glm::dot(normal, (a + b + c3) / 3.0f), 0.0f)
          << "triangle " << t / 3 << " faces inwards";
      const Point p[3] = {Rounded(a), Rounded(b), Rounded(c3)};
      for (int e = 0; e < 3; ++e) ++edges[{p[e], p[(e + 1) % 3]}];
    }
    if (!c.closed) continue;
    int open = 0, doubled = 0;
    for (const auto& [edge, uses] : edges) {
      doubled += uses > 1;
      open += !edges.contains({edge.second, edge.first});
    }
    EXPECT_EQ(open, 0) << "edges with no face on their other side";
    EXPECT_EQ(doubled, 0) << "edges used twice the same way round";
  }
}

}  // namespace
