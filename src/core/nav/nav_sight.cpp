// Straight corridors: a path whose end is in plain sight of its start follows the straight line.
// A search over a mesh cut into tiles meets many polygon edges (every tile edge is one), and may
// choose a run of polygons that bends round a tile corner where no bend is needed.
#include <cfloat>
#include <cmath>

#include "core/nav/nav_system_impl.h"

namespace engine {

using nav::kMaxPathPolys;

namespace {

// Whether a polygon holds the point (within float noise across, and a few centimetres up).
bool Holds(const dtNavMeshQuery& query, dtPolyRef ref, const float* point) {
  float closest[3];
  if (dtStatusFailed(query.closestPointOnPoly(ref, point, closest, nullptr))) return false;
  return dtVdist2D(closest, point) <= 1e-3f && std::fabs(closest[1] - point[1]) <= 0.05f;
}

}  // namespace

int NavigationSystem::Impl::SightCorridor(dtPolyRef startRef, const float* start, const float* end,
                                          dtPolyRef* path, int count) {
  dtPolyRef seen[kMaxPathPolys];
  int n = 0;
  float t = 0.0f, normal[3];
  const dtStatus status =
      query->raycast(startRef, start, end, &filter, &t, normal, seen, &n, kMaxPathPolys);
  if (dtStatusFailed(status) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || t != FLT_MAX ||
      n == 0)
    return count;
  // The ray runs in plan: the polygon it ends on must hold the end at its height too.
  if (seen[n - 1] != path[count - 1] && !Holds(*query, seen[n - 1], end)) return count;
  // An end on a polygon's edge or corner (a tile corner, say) is reached from the first polygon
  // that holds it: a corridor that runs on into the next one invites the crowd's own search to
  // reach that one round the corner.
  while (n > 1 && Holds(*query, seen[n - 2], end)) --n;
  for (int i = 0; i < n; ++i) path[i] = seen[i];
  return n;
}

}  // namespace engine
