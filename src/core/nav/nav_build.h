// Building a Detour navigation mesh from boxes, with Recast.
//
// Internal to the navigation system (nav_scene_mesh.cpp) and its tests and benchmarks; game code
// never includes this. Floors are rasterised whole, so their top faces become walkable; the
// footprints of obstacles are carved out of the walkable area before it is eroded by the agent
// radius, so agents keep that radius away from obstacles and from the floor's outer edges.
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
};

struct NavBuildSettings {
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;
  float cellSize = 0.1f;
  float cellHeight = 0.05f;
};

struct NavBuildInput {
  std::vector<NavBox> floors;
  std::vector<NavBox> obstacles;
  NavBuildSettings settings;
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBuildResult {
  NavMeshPtr mesh;     // null when there is nothing walkable (or the build failed)
  int polygons = 0;
  float cellSize = 0;  // the cell size used (raised for very large floors)
  std::string error;   // why a build that had floors made no mesh
};

// Builds the mesh of one level: a single tile covering every floor.
NavBuildResult BuildNavMesh(const NavBuildInput& input);

// The eight corners of a box in world space.
std::vector<glm::vec3> BoxCorners(const NavBox& box);

}  // namespace engine
