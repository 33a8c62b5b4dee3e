#include "core/nav/nav_build.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace engine {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Keeps Recast's error lines so that a failed build can say why.
class BuildContext final : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors.append(message, static_cast<std::size_t>(length));
  }
};

struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The faces of a box as quads of corner indices (bit 0: +x, bit 1: +y, bit 2: +z), each with
// the local axis it faces.
struct Face {
  std::array<int, 4> corners;
  glm::vec3 axis;
};
constexpr std::array<Face, 6> kFaces{{
    {{0, 2, 6, 4}, {-1, 0, 0}},
    {{1, 3, 7, 5}, {1, 0, 0}},
    {{0, 1, 5, 4}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},
    {{0, 1, 3, 2}, {0, 0, -1}},
    {{4, 5, 7, 6}, {0, 0, 1}},
}};

// Appends the twelve triangles of a box, each wound so that Recast sees its outward normal
// (Recast takes the normal as cross(v1 - v0, v2 - v0)).
void AppendBox(const NavBox& box, std::vector<float>& verts, std::vector<int>& tris) {
  const std::vector<glm::vec3> corners = BoxCorners(box);
  const glm::vec3 middle = glm::vec3(box.toWorld * glm::vec4(box.center, 1.0f));
  const int base = static_cast<int>(verts.size() / 3);
  for (const glm::vec3& c : corners) verts.insert(verts.end(), {c.x, c.y, c.z});
  for (const Face& face : kFaces) {
    const std::array<std::array<int, 3>, 2> halves{
        {{face.corners[0], face.corners[1], face.corners[2]},
         {face.corners[0], face.corners[2], face.corners[3]}}};
    for (auto t : halves) {
      const glm::vec3 a = corners[static_cast<std::size_t>(t[0])];
      const glm::vec3 b = corners[static_cast<std::size_t>(t[1])];
      const glm::vec3 c = corners[static_cast<std::size_t>(t[2])];
      const glm::vec3 normal = glm::cross(b - a, c - a);
      glm::vec3 outward = (a + b + c) / 3.0f - middle;
      // A box flat along some axis has faces through its middle: fall back on the face's axis
      // (turned by the box's rotation), so that a flat floor still faces up.
      if (glm::dot(outward, outward) < 1e-10f) outward = glm::mat3(box.toWorld) * face.axis;
      if (glm::dot(outward, outward) < 1e-10f) outward = face.axis;
      if (glm::dot(normal, outward) < 0.0f) std::swap(t[1], t[2]);
      tris.insert(tris.end(), {base + t[0], base + t[1], base + t[2]});
    }
  }
}

// The convex hull of points in the xz plane (monotone chain), as Recast polygon vertices.
std::vector<float> Footprint(const std::vector<glm::vec3>& points) {
  std::vector<glm::vec2> p;
  for (const glm::vec3& q : points) p.emplace_back(q.x, q.z);
  std::sort(p.begin(), p.end(),
            [](glm::vec2 a, glm::vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> hull(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
    hull[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
    hull[k++] = p[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  std::vector<float> verts;
  for (glm::vec2 h : hull) verts.insert(verts.end(), {h.x, 0.0f, h.y});
  return verts;
}

// Grids larger than this get coarser cells rather than a build that takes seconds.
constexpr double kMaxCells = 2048.0 * 2048.0;

// Coordinates beyond this, or not finite, are refused: Recast's grid would overflow.
constexpr float kMaxCoordinate = 1e5f;

// Why the input cannot be built at all; empty when it can.
std::string InputProblem(const NavBuildInput& input) {
  const NavBuildSettings& s = input.settings;
  auto in = [](float v, float lo, float hi, bool zeroAllowed) {
    return std::isfinite(v) && (zeroAllowed ? v >= lo : v > lo) && v <= hi;
  };
  if (!in(s.agentRadius, 0, 10, true) || !in(s.agentHeight, 0, 10, false) || !in(s.agentMaxClimb, 0, 10, true) ||
      !in(s.cellSize, 0, 10, false) || !in(s.cellHeight, 0, 10, false))
    return "BuildNavMesh: the settings are out of range";
  for (const auto* boxes : {&input.floors, &input.obstacles}) {
    for (const NavBox& box : *boxes) {
      for (const glm::vec3& c : BoxCorners(box)) {
        for (int i = 0; i < 3; ++i)
          if (!(std::fabs(c[i]) <= kMaxCoordinate)) return "BuildNavMesh: a box is out of bounds or not finite";
      }
    }
  }
  return {};
}

}  // namespace

std::vector<glm::vec3> BoxCorners(const NavBox& box) {
  std::vector<glm::vec3> corners;
  corners.reserve(8);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    corners.emplace_back(box.toWorld * glm::vec4(box.center + box.size * sign, 1.0f));
  }
  return corners;
}

NavBuildResult BuildNavMesh(const NavBuildInput& input) {
  NavBuildResult result;
  if (input.floors.empty()) return result;
  if (std::string problem = InputProblem(input); !problem.empty()) {
    result.error = std::move(problem);
    return result;
  }
  const NavBuildSettings& s = input.settings;

  std::vector<float> verts;
  std::vector<int> tris;
  glm::vec3 lo(1e30f), hi(-1e30f);
  float referenceTop = 0.0f, referenceArea = -1.0f;
  for (const NavBox& floor : input.floors) {
    AppendBox(floor, verts, tris);
    glm::vec3 flo(1e30f), fhi(-1e30f);
    for (const glm::vec3& c : BoxCorners(floor)) {
      flo = glm::min(flo, c);
      fhi = glm::max(fhi, c);
    }
    lo = glm::min(lo, flo);
    hi = glm::max(hi, fhi);
    const float area = (fhi.x - flo.x) * (fhi.z - flo.z);
    if (area > referenceArea) {
      referenceArea = area;
      referenceTop = fhi.y;
    }
  }

  float cs = std::max(s.cellSize, 0.01f);
  const float ch = std::max(s.cellHeight, 0.005f);
  const double cells = static_cast<double>(hi.x - lo.x) * (hi.z - lo.z) / (cs * cs);
  if (cells > kMaxCells) cs *= static_cast<float>(std::sqrt(cells / kMaxCells));
  result.cellSize = cs;

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = 45.0f;
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cs)));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  // Islands under a quarter of a square metre are dropped; small regions merge into others.
  cfg.minRegionArea = std::max(1, static_cast<int>(0.25f / (cs * cs)));
  cfg.mergeRegionArea = std::max(1, static_cast<int>(4.0f / (cs * cs)));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cs * 6.0f;
  cfg.detailSampleMaxError = ch;
  // The cell grid starts a whole number of cells below the largest floor's top (less a hair),
  // so that floor's spans end exactly on it and agents stand at its true height.
  const float below = std::ceil((referenceTop - lo.y) / ch) + 1.0f;
  cfg.bmin[0] = lo.x;
  cfg.bmin[1] = referenceTop - below * ch + 0.01f * ch;
  cfg.bmin[2] = lo.z;
  cfg.bmax[0] = hi.x;
  cfg.bmax[1] = hi.y + s.agentHeight + ch;
  cfg.bmax[2] = hi.z;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width < 1 || cfg.height < 1) {
    result.error = "BuildNavMesh: the floors have no area";
    return result;
  }

  BuildContext ctx;
  auto fail = [&](const char* step) {
    result.error = std::string("BuildNavMesh: ") + step + " failed";
    if (!ctx.errors.empty()) result.error += " (" + ctx.errors + ")";
    result.mesh.reset();
    return std::move(result);
  };

  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch))
    return fail("the height field");
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb))
    return fail("rasterising the floors");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("the compact height field");
  solid.reset();

  // An obstacle blocks every floor cell where an agent standing there would overlap it.
  for (const NavBox& obstacle : input.obstacles) {
    const std::vector<glm::vec3> corners = BoxCorners(obstacle);
    float minY = 1e30f, maxY = -1e30f;
    for (const glm::vec3& c : corners) {
      minY = std::min(minY, c.y);
      maxY = std::max(maxY, c.y);
    }
    std::vector<float> polygon = Footprint(corners);
    if (polygon.size() < 9) continue;  // flat in plan: covers nothing
    rcMarkConvexPolyArea(&ctx, polygon.data(), static_cast<int>(polygon.size() / 3),
                         minY - s.agentHeight, maxY, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding");
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("the regions");

  std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen,
                                    *contours))
    return fail("the contours");
  std::unique_ptr<rcPolyMesh, PolyMeshFree> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
    return fail("the polygons");
  if (poly->npolys == 0) return result;  // floors, but nothing an agent fits on
  std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail))
    return fail("the detail mesh");
  chf.reset();
  contours.reset();

  for (int i = 0; i < poly->npolys; ++i)
    poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  std::memcpy(params.bmin, poly->bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, poly->bmax, sizeof(params.bmax));
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("the Detour data");
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    return fail("allocating the mesh");
  }
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("initialising the mesh");
  }
  result.mesh = std::move(mesh);
  result.polygons = poly->npolys;
  return result;
}

}  // namespace engine
