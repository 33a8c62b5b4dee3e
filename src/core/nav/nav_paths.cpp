// Planning paths on the mesh: an agent's whole way at once, and the path queries of game code.
#include <glm/gtc/type_ptr.hpp>

#include "core/nav/nav_system_impl.h"

namespace engine {

using nav::AgentRecord;
using nav::kDestinationFar;
using nav::kDestinationNear;
using nav::kMaxCorners;
using nav::kMaxPathPolys;
using nav::PathLength;
using nav::V;
using nav::Walk;

// Puts a finished path into the crowd agent in the state the crowd's own path request would end
// in: target valid, nothing queued, no replan due. count must be at least 1, because the last
// polygon becomes the target's. Clearing ncorners drops corners that belonged to the old corridor.
void NavigationSystem::Impl::SetCrowdPath(dtCrowdAgent& ag, const dtPolyRef* path, int count,
                                          const float* end, bool partial) {
  ag.corridor.setCorridor(end, path, count);
  ag.targetRef = path[count - 1];
  dtVcopy(ag.targetPos, end);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.targetReplanTime = 0.0f;
  ag.targetState = DT_CROWDAGENT_TARGET_VALID;
  ag.partial = partial;
  ag.topologyOptTime = 0.0f;
  ag.ncorners = 0;
}

// False leaves ref at 0, and point is then not to be used.
bool NavigationSystem::Impl::Destination(glm::vec3 target, dtPolyRef& ref, float* point) {
  if (const nav::DestinationMemo::Found* kept = destinations.Find(target, generation)) {
    ref = kept->ref;
    dtVcopy(point, glm::value_ptr(kept->point));
    return true;
  }
  ref = 0;
  query->findNearestPoly(glm::value_ptr(target), kDestinationNear, &filter, &ref, point);
  // The second box is searched only when the first holds no polygon.
  if (!ref) query->findNearestPoly(glm::value_ptr(target), kDestinationFar, &filter, &ref, point);
  // Only hits are kept, so a target with no polygon near it is searched for again on each call.
  if (ref) destinations.Keep(target, generation, {ref, V(point)});
  return ref != 0;
}

// corners never comes back empty: if Detour gives none, it is the line from start to end. refsOut
// is then empty, so it can be shorter than corners.
void NavigationSystem::Impl::StraightPath(const float* start, const float* end,
                                          const dtPolyRef* path, int count,
                                          std::vector<glm::vec3>& corners,
                                          std::vector<dtPolyRef>* refsOut) {
  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  int n = 0;
  query->findStraightPath(start, end, path, count, verts, flags, refs, &n, kMaxCorners, 0);
  corners.clear();
  // Three floats a corner: corner 2 is read from verts[6] to verts[8].
  for (int i = 0; i < n; ++i) corners.push_back(V(verts + 3 * i));
  if (refsOut) refsOut->assign(refs, refs + n);
  if (corners.empty()) {
    corners = {V(start), V(end)};
    if (refsOut) refsOut->clear();
  }
}

// Plans the way from where the agent stands in the crowd to target, at once.
bool NavigationSystem::Impl::Plan(AgentRecord& r, glm::vec3 target) {
  // Settling may itself call Plan, but it clears r.alone first, so the inner call's Settle returns
  // at once.
  Settle(r);
  dtCrowdAgent& ag = CrowdAgent(r);
  float start[3];
  dtVcopy(start, ag.npos);
  dtPolyRef startRef = ag.corridor.getFirstPoly();
  // The corridor's first polygon may have gone or been filtered out since it was stored; the start
  // is then looked up afresh.
  if (!query->isValidPolyRef(startRef, &filter)) {
    float nearest[3];
    if (!NearestForAgent(r, V(start), startRef, nearest)) return false;
    dtVcopy(start, nearest);
  }
  dtPolyRef endRef = 0;
  float end[3];
  if (!Destination(target, endRef, end)) return false;
  int count = 0;
  const dtStatus status =
      query->findPath(startRef, endRef, start, end, &filter, polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  // An unreachable destination: the path leads to the nearest point it can reach.
  const bool partial = polys[static_cast<std::size_t>(count - 1)] != endRef;
  // If the search wanted polygon D but ended on C, end moves to the point of C closest to it.
  if (partial)
    query->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], end, end, nullptr);
  // This needs the end as moved above, and partial already worked out: the straight corridor may
  // stop on another polygon that also holds the end.
  count = SightCorridor(startRef, start, end, polys.data(), count);

  // SetCrowdPath replaces the corridor's polygons and target but not its position, so reset has to
  // set that first.
  ag.corridor.reset(startRef, start);
  dtVcopy(ag.npos, start);
  SetCrowdPath(ag, polys.data(), count, end, partial);
  r.walk = Walk::Moving;
  // The target as asked for, not the end reached: Settle and Follow plan again from it.
  r.requested = target;
  r.goal = V(end);
  r.anchor = V(start);
  StraightPath(start, end, polys.data(), count, r.planned, &cornerRefs);
  KeepWay(r, polys.data(), count, cornerRefs);
  NavMeshAgent& a = *r.agent;
  a.corners_ = r.planned;
  a.hasPath_ = true;
  a.pathPending_ = false;
  a.destination_ = r.goal;
  r.closest = PathLength(a.corners_);
  r.stalled = 0.0f;
  r.pushing = false;
  // A walk that starts within stopping distance ends here, and still counts as planned.
  if (r.closest <= a.stoppingDistance) Arrive(r, false);
  return true;
}

// With halfExtents of (1, 2, 1), a nearest point 1.2 away in x is refused, while one exactly 1
// away passes.
std::optional<glm::vec3> NavigationSystem::SamplePosition(glm::vec3 position,
                                                          glm::vec3 halfExtents) {
  impl_->EnsureBuilt();
  if (!impl_->query) return std::nullopt;
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(glm::value_ptr(position), glm::value_ptr(halfExtents),
                                &impl_->filter, &ref, nearest);
  // Detour returns the nearest point of any polygon whose bounds meet the box, which may lie
  // outside the box itself.
  if (!ref || glm::any(glm::greaterThan(glm::abs(V(nearest) - position), halfExtents)))
    return std::nullopt;
  return V(nearest);
}

// Empty when there is no mesh, an end has no polygon near, or no path is found. An unreachable
// target gives a way to the nearest point reached, which the caller can tell only from the last
// corner. The search overwrites polys, the buffer Plan uses too.
std::vector<glm::vec3> NavigationSystem::FindPath(glm::vec3 from, glm::vec3 to) {
  impl_->EnsureBuilt();
  std::vector<glm::vec3> corners;
  if (!impl_->query) return corners;
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (!impl_->Destination(from, startRef, start) || !impl_->Destination(to, endRef, end))
    return corners;
  int count = 0;
  impl_->query->findPath(startRef, endRef, start, end, &impl_->filter, impl_->polys.data(), &count,
                         kMaxPathPolys);
  if (count == 0) return corners;
  if (impl_->polys[static_cast<std::size_t>(count - 1)] != endRef)
    impl_->query->closestPointOnPoly(impl_->polys[static_cast<std::size_t>(count - 1)], end, end,
                                     nullptr);
  count = impl_->SightCorridor(startRef, start, end, impl_->polys.data(), count);
  impl_->StraightPath(start, end, impl_->polys.data(), count, corners);
  return corners;
}

}  // namespace engine
