// One tile of the navigation mesh, built with Recast: the part of nav_build.cpp that turns the
// floors and obstacles near a tile into Detour tile data. Internal to nav_build.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include <Recast.h>

#include "core/nav/nav_build.h"

namespace engine {

struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};

// The floors' walkable cells before any obstacle is carved out.
struct NavGround {
  std::unique_ptr<rcCompactHeightfield, CompactFree> cells;
};

}  // namespace engine

namespace engine::nav {

// An obstacle's footprint (its convex hull in plan) and height range, with its bounds in plan.
struct ObstacleFootprint {
  std::vector<float> polygon;  // Recast polygon vertices (x, 0, z)
  float minY = 0.0f, maxY = 0.0f;
  glm::vec2 lo{0.0f}, hi{0.0f};
};

std::vector<ObstacleFootprint> Footprints(const std::vector<NavBox>& obstacles);

// The plan bounds of a box's corners.
void PlanBounds(const NavBox& box, glm::vec2& lo, glm::vec2& hi);

struct TileDataFree {
  void operator()(unsigned char* data) const;
};

struct TileData {
  std::unique_ptr<unsigned char, TileDataFree> data;  // null: nothing walkable in the tile
  int size = 0;
  int polygons = 0;
  std::string error;  // why the tile could not be built
};

// The floors rasterised over the whole grid (and the tile border round it), with the cells
// agents cannot stand on filtered out; or null, with error set.
NavGroundPtr BuildGround(const NavBuildInput& input, const NavTileLayout& layout,
                         std::string& error);

// Builds the Detour data of one tile of the layout: its cells and their border cut out of the
// ground, the obstacles' footprints carved out, and the rest eroded and made into polygons.
TileData BuildTile(const NavGround& ground, const std::vector<ObstacleFootprint>& obstacles,
                   const NavTileLayout& layout, const NavBuildSettings& settings,
                   NavTileCoord tile);

}  // namespace engine::nav
