// The navigation's debug overlay: the mesh's polygon edges and each agent's remaining path.
#include "core/nav/nav_system_impl.h"

namespace engine {

using nav::AgentRecord;
using nav::V;

std::vector<NavDebugLine> NavigationSystem::DebugLines() {
  impl_->EnsureBuilt();
  std::vector<NavDebugLine> lines;
  // The lines are raised by 0.02 so that they do not lie exactly in the surface they trace.
  const glm::vec3 lift(0.0f, 0.02f, 0.0f);
  const glm::vec4 outer(0.1f, 0.7f, 1.0f, 1.0f), inner(0.1f, 0.7f, 1.0f, 0.35f);
  const glm::vec4 pathColour(1.0f, 0.8f, 0.1f, 1.0f);
  if (const dtNavMesh* mesh = impl_->mesh.get()) {
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
      const dtMeshTile* tile = mesh->getTile(t);
      // Detour's tile slots run up to the maximum whether or not they are filled; an empty slot
      // has no header.
      if (!tile || !tile->header) continue;
      for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        for (int j = 0; j < poly.vertCount; ++j) {
          // Detour stores 0 for a border edge, the neighbour's index plus one inside the tile, or
          // a DT_EXT_LINK value for an edge towards another tile. Between polygons 2 and 5,
          // polygon 5 holds 3 and skips the edge as 2 < 5, while polygon 2 holds 6 and draws it.
          const unsigned short neighbour = poly.neis[j];
          // Inner edges are shared by two polygons: drawn once, from the lower index.
          if (neighbour != 0 && !(neighbour & DT_EXT_LINK) && neighbour - 1 < i) continue;
          const float* a = &tile->verts[poly.verts[j] * 3];
          // The remainder closes the outline: with four vertices, edge 3 runs from vertex 3 back
          // to vertex 0.
          const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
          lines.push_back({V(a) + lift, V(b) + lift, neighbour == 0 ? outer : inner});
        }
      }
    }
  }
  for (const AgentRecord& r : impl_->records) {
    if (!r.agent || r.crowd < 0 || !r.agent->hasPath_) continue;
    const auto& corners = r.agent->corners_;
    for (std::size_t i = 1; i < corners.size(); ++i)
      lines.push_back({corners[i - 1] + lift, corners[i] + lift, pathColour});
  }
  return lines;
}

std::vector<NavDebugLine> NavigationDebugLines(Scene& scene) {
  if (auto* navigation = scene.FindSystem<NavigationSystem>()) return navigation->DebugLines();
  return {};
}

}  // namespace engine
