// Building a Detour navigation mesh from boxes, with Recast.
//
// Internal to the navigation system (nav_scene_mesh.cpp) and its tests and benchmarks; game code
// never includes this. Floors are rasterised whole, so their top faces become walkable; the
// footprints of obstacles are carved out of the walkable area before it is eroded by the agent
// radius, so agents keep that radius away from obstacles and from the floor's outer edges.
//
// The mesh is cut into tiles of at most tileCells cells a side. Each tile is built on its own,
// with a border of cells beyond its edges so that tiles agree where they meet. The floors are
// rasterised once for the whole grid and kept (NavGround); a tile depends only on those and on
// the obstacles within its border, so when only obstacles change, the tiles near them can be
// built again and swapped into the mesh (RebuildNavTiles), which is then the same as a whole
// build of the new boxes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;

namespace engine {

// A box in world space: the local box (center, size) placed by toWorld (rotation and scale too).
struct NavBox {
  glm::mat4 toWorld{1.0f};
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  bool operator==(const NavBox&) const = default;
};

// The most cells along a tile's side: large tiles keep the polygon count (and so the crowd's
// cost) low; smaller ones make rebuilding the tiles near an obstacle cheaper.
constexpr int kNavTileCells = 64;

struct NavBuildSettings {
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;
  float cellSize = 0.1f;
  float cellHeight = 0.05f;
  int tileCells = kNavTileCells;  // at most, along a tile's side
  bool operator==(const NavBuildSettings&) const = default;
};

struct NavBuildInput {
  std::vector<NavBox> floors;
  std::vector<NavBox> obstacles;
  NavBuildSettings settings;
  bool operator==(const NavBuildInput&) const = default;
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// How the mesh is cut into tiles, fixed by the floors and the settings.
struct NavTileLayout {
  glm::vec3 origin{0.0f};  // the lowest corner of the cell grid
  float top = 0.0f;        // the grid's highest y
  float cellSize = 0.1f;
  float cellHeight = 0.05f;
  int tileCellsX = 0, tileCellsZ = 0;  // cells along a tile's sides
  int tilesX = 0, tilesZ = 0;
  int border = 0;  // cells built beyond each tile edge
  float TileWidth() const { return static_cast<float>(tileCellsX) * cellSize; }
  float TileDepth() const { return static_cast<float>(tileCellsZ) * cellSize; }
};

// The floors' cells, kept from a build so that tiles can be built again without them
// (nav_tile_build.h).
struct NavGround;
struct NavGroundDeleter {
  void operator()(NavGround* ground) const;
};
using NavGroundPtr = std::unique_ptr<NavGround, NavGroundDeleter>;

struct NavBuildResult {
  NavMeshPtr mesh;  // null when there is nothing walkable (or the build failed)
  int polygons = 0;
  float cellSize = 0;  // the cell size used (raised for very large floors)
  NavTileLayout layout;
  NavGroundPtr ground;  // set with mesh
  std::string error;    // why a build that had floors made no mesh
};

// Builds the mesh of one level: tiles covering every floor.
NavBuildResult BuildNavMesh(const NavBuildInput& input);

// Loading a scene builds its mesh to check the content, and the scene's navigation system then
// needs the same mesh: the check keeps its build, and the system takes it instead of building
// it again. One build is kept at a time; keeping another drops the one before.
void KeepNavBuild(const NavBuildInput& input, NavBuildResult result);
// The kept build when it was made from exactly this input (it is then no longer kept), else a
// new build.
NavBuildResult TakeOrBuildNavMesh(const NavBuildInput& input);

// A tile's place in the layout.
struct NavTileCoord {
  int x = 0, z = 0;
  bool operator==(const NavTileCoord&) const = default;
};

struct NavTileRebuild {
  std::vector<NavTileCoord> tiles;  // the tiles built again, in x then z order
  int polygons = 0;                 // the mesh's polygons afterwards
  std::string error;                // set when nothing was changed because a tile failed
};

// The tiles whose build a box can change: those its footprint, widened by the agent radius and
// the tile border, reaches.
std::vector<NavTileCoord> NavTilesNear(const NavTileLayout& layout,
                                       const NavBuildSettings& settings, const NavBox& box);

// Builds again, from input, the tiles of mesh near any of the changed boxes, and swaps them in.
// mesh, layout and ground come from BuildNavMesh with input's floors and settings: only
// obstacles may differ, and changed must hold every obstacle box added or taken away since.
// Polygons of other tiles keep their references; those of the rebuilt tiles are new.
NavTileRebuild RebuildNavTiles(dtNavMesh& mesh, const NavTileLayout& layout,
                               const NavGround& ground, const NavBuildInput& input,
                               const std::vector<NavBox>& changed);

// The eight corners of a box in world space.
std::vector<glm::vec3> BoxCorners(const NavBox& box);

}  // namespace engine
