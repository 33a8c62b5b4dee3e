#include "core/nav/nav_build.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <DetourNavMesh.h>

#include "core/nav/nav_tile_build.h"

namespace engine {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

using nav::TileData;

// Grids larger than this get coarser cells rather than a build that takes seconds.
constexpr double kMaxCells = 2048.0 * 2048.0;

// Coordinates beyond this, or not finite, are refused: Recast's grid would overflow.
constexpr float kMaxCoordinate = 1e5f;

// Detour's polygon references hold a tile, a polygon and a salt (which tells a rebuilt tile's
// polygons from the old ones) in 32 bits; the salt needs at least 10 of them.
constexpr int kRefBits = 22;
constexpr int kMaxPolyBits = 16;

// Why the input cannot be built at all; empty when it can.
std::string InputProblem(const NavBuildInput& input) {
  const NavBuildSettings& s = input.settings;
  auto in = [](float v, float lo, float hi, bool zeroAllowed) {
    return std::isfinite(v) && (zeroAllowed ? v >= lo : v > lo) && v <= hi;
  };
  if (!in(s.agentRadius, 0, 10, true) || !in(s.agentHeight, 0, 10, false) ||
      !in(s.agentMaxClimb, 0, 10, true) || !in(s.cellSize, 0, 10, false) ||
      !in(s.cellHeight, 0, 10, false))
    return "BuildNavMesh: the settings are out of range";
  for (const auto* boxes : {&input.floors, &input.obstacles}) {
    for (const NavBox& box : *boxes) {
      for (const glm::vec3& c : BoxCorners(box)) {
        for (int i = 0; i < 3; ++i)
          if (!(std::fabs(c[i]) <= kMaxCoordinate))
            return "BuildNavMesh: a box is out of bounds or not finite";
      }
    }
  }
  return {};
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The floors' cell grid cut into tiles; false when the floors have no area.
bool Layout(const NavBuildInput& input, NavTileLayout& layout) {
  const NavBuildSettings& s = input.settings;
  glm::vec3 lo(1e30f), hi(-1e30f);
  float referenceTop = 0.0f, referenceArea = -1.0f;
  for (const NavBox& floor : input.floors) {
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
  const int width = static_cast<int>((hi.x - lo.x) / cs + 0.5f);
  const int depth = static_cast<int>((hi.z - lo.z) / cs + 0.5f);
  if (width < 1 || depth < 1) return false;

  // The cell grid starts a whole number of cells below the largest floor's top (less a hair),
  // so that floor's spans end exactly on it and agents stand at its true height.
  const float below = std::ceil((referenceTop - lo.y) / ch) + 1.0f;
  layout.origin = {lo.x, referenceTop - below * ch + 0.01f * ch, lo.z};
  layout.top = hi.y + s.agentHeight + ch;
  layout.cellSize = cs;
  layout.cellHeight = ch;
  // Tiles of even size: the last one is not a sliver.
  const int most = std::max(s.tileCells, 8);
  layout.tilesX = CeilDiv(width, most);
  layout.tilesZ = CeilDiv(depth, most);
  layout.tileCellsX = CeilDiv(width, layout.tilesX);
  layout.tileCellsZ = CeilDiv(depth, layout.tilesZ);
  // Erosion reaches the agent radius into a tile; the regions and contours need a few more.
  layout.border = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cs))) + 3;
  return true;
}

int Log2Ceil(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

NavMeshPtr EmptyMesh(const NavTileLayout& layout) {
  dtNavMeshParams params{};
  params.orig[0] = layout.origin.x;
  params.orig[1] = layout.origin.y;
  params.orig[2] = layout.origin.z;
  params.tileWidth = layout.TileWidth();
  params.tileHeight = layout.TileDepth();
  params.maxTiles = layout.tilesX * layout.tilesZ;
  const int tileBits = Log2Ceil(static_cast<unsigned>(params.maxTiles));
  params.maxPolys = 1 << std::min(kMaxPolyBits, kRefBits - tileBits);
  NavMeshPtr mesh(dtAllocNavMesh());
  if (mesh && dtStatusFailed(mesh->init(&params))) mesh.reset();
  return mesh;
}

// Hands a built tile to the mesh, which frees its data with it.
std::string AddTile(dtNavMesh& mesh, TileData& tile) {
  if (!tile.data) return {};
  if (tile.polygons > mesh.getParams()->maxPolys)
    return "BuildNavMesh: a tile has more polygons than the mesh can number";
  if (dtStatusFailed(mesh.addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr)))
    return "BuildNavMesh: a tile could not be added to the mesh";
  tile.data.release();
  return {};
}

int CountPolygons(const dtNavMesh& mesh) {
  int polygons = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header) polygons += tile->header->polyCount;
  }
  return polygons;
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
  if (!Layout(input, result.layout)) {
    result.error = "BuildNavMesh: the floors have no area";
    return result;
  }
  const NavTileLayout& layout = result.layout;
  result.cellSize = layout.cellSize;
  NavMeshPtr mesh = EmptyMesh(layout);
  if (!mesh) {
    result.error = "BuildNavMesh: initialising the mesh failed";
    return result;
  }
  NavGroundPtr ground = nav::BuildGround(input, layout, result.error);
  if (!ground) return result;
  const std::vector<nav::ObstacleFootprint> obstacles = nav::Footprints(input.obstacles);
  for (int z = 0; z < layout.tilesZ; ++z) {
    for (int x = 0; x < layout.tilesX; ++x) {
      TileData tile = nav::BuildTile(*ground, obstacles, layout, input.settings, {x, z});
      std::string error = tile.error.empty() ? AddTile(*mesh, tile) : tile.error;
      if (!error.empty()) {
        result.error = std::move(error);
        return result;
      }
      result.polygons += tile.polygons;
    }
  }
  if (result.polygons == 0) return result;  // floors, but nothing an agent fits on
  result.mesh = std::move(mesh);
  result.ground = std::move(ground);
  return result;
}

std::vector<NavTileCoord> NavTilesNear(const NavTileLayout& layout,
                                       const NavBuildSettings& settings, const NavBox& box) {
  glm::vec2 lo, hi;
  nav::PlanBounds(box, lo, hi);
  const float reach = std::max(settings.agentRadius, 0.0f) +
                      static_cast<float>(layout.border + 1) * layout.cellSize;
  lo -= glm::vec2(reach);
  hi += glm::vec2(reach);
  const glm::vec2 origin(layout.origin.x, layout.origin.z);
  const glm::vec2 size(layout.TileWidth(), layout.TileDepth());
  const glm::vec2 first = glm::floor((lo - origin) / size);
  const glm::vec2 last = glm::floor((hi - origin) / size);
  std::vector<NavTileCoord> tiles;
  if (last.x < 0.0f || last.y < 0.0f || first.x >= static_cast<float>(layout.tilesX) ||
      first.y >= static_cast<float>(layout.tilesZ))
    return tiles;
  const int x0 = std::max(0, static_cast<int>(first.x));
  const int z0 = std::max(0, static_cast<int>(first.y));
  const int x1 = std::min(layout.tilesX - 1, static_cast<int>(last.x));
  const int z1 = std::min(layout.tilesZ - 1, static_cast<int>(last.y));
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) tiles.push_back({x, z});
  return tiles;
}

NavTileRebuild RebuildNavTiles(dtNavMesh& mesh, const NavTileLayout& layout,
                               const NavGround& ground, const NavBuildInput& input,
                               const std::vector<NavBox>& changed) {
  NavTileRebuild result;
  if (std::string problem = InputProblem(input); !problem.empty()) {
    result.error = std::move(problem);
    return result;
  }
  for (const NavBox& box : changed)
    for (NavTileCoord t : NavTilesNear(layout, input.settings, box))
      if (std::find(result.tiles.begin(), result.tiles.end(), t) == result.tiles.end())
        result.tiles.push_back(t);
  std::sort(result.tiles.begin(), result.tiles.end(),
            [](NavTileCoord a, NavTileCoord b) { return a.z != b.z ? a.z < b.z : a.x < b.x; });

  // Every tile is built before any is swapped, so that a failure leaves the mesh as it was.
  const std::vector<nav::ObstacleFootprint> obstacles = nav::Footprints(input.obstacles);
  std::vector<TileData> built;
  for (NavTileCoord t : result.tiles) {
    built.push_back(nav::BuildTile(ground, obstacles, layout, input.settings, t));
    if (built.back().error.empty() && built.back().polygons > mesh.getParams()->maxPolys)
      built.back().error = "BuildNavMesh: a tile has more polygons than the mesh can number";
    if (!built.back().error.empty()) {
      result.error = built.back().error;
      return result;
    }
  }
  for (std::size_t i = 0; i < built.size(); ++i) {
    const NavTileCoord t = result.tiles[i];
    if (const dtTileRef old = mesh.getTileRefAt(t.x, t.z, 0))
      mesh.removeTile(old, nullptr, nullptr);
    if (std::string error = AddTile(mesh, built[i]); !error.empty()) result.error = error;
  }
  result.polygons = CountPolygons(mesh);
  return result;
}

}  // namespace engine
