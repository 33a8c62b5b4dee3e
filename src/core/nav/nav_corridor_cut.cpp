// The crowd's corridor cut short. Each step the crowd finds a steered walker's next corners by
// pulling its corridor straight until it has four of them, and on a tiled mesh a long corridor
// runs over many small polygons: most of that work goes into corners that steering never looks
// at. Steering heads for the next corner and turns early towards the one after it, and slows a
// walker down within two radii of the end of its corridor. So the corridor ends on the planned
// path a little past the corner after next (and far enough that the walker is never near its
// end), and grows corner by corner as the walker goes on: the crowd finds the same two corners
// and steers the walker as along the whole way. On a long leg, though, the corner after next
// can lie tens of metres and polygons ahead: there the corridor ends a few metres ahead on the
// leg instead, and grows as the walker goes on (its steering turns towards a corner only once
// that corner is within those few metres). The whole way stays in the agent's record; walking
// alone and the remaining distance use it.
#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "core/nav/nav_system_impl.h"

namespace engine {

using nav::AgentRecord;
using nav::Dist2D;
using nav::kMaxPathPolys;
using nav::V;
using nav::Walk;

namespace {

// The cut corridor holds the walker's next two planned corners: steering looks at them both.
constexpr std::size_t kCornersAhead = 2;
// How far past the last corner it holds the cut corridor runs on along the planned path, at
// least: the nearer, the fewer polygons the crowd pulls straight.
constexpr float kCutPast = 0.5f;
// How much farther than the crowd's slow-down radius (and two steps' walk) the end of a cut
// corridor stays from the walker.
constexpr float kCutMargin = 0.25f;
// On a long leg: how far ahead of the walker the corridor ends, and how near the walker comes
// to that end before it grows.
constexpr float kMostAhead = 3.0f;
constexpr float kGrowWithin = 1.5f;

glm::vec2 Flat(glm::vec3 v) { return {v.x, v.z}; }

// Where along the leg from -> to (0 to 1) the leg leaves the circle of the given radius round
// at, when to lies outside it.
float LeavesCircle(glm::vec3 from, glm::vec3 to, glm::vec3 at, float radius) {
  const glm::vec2 d = Flat(to - from), w = Flat(from - at);
  const float a = glm::dot(d, d), b = glm::dot(d, w), c = glm::dot(w, w) - radius * radius;
  if (a <= 1e-12f) return 1.0f;
  return std::clamp((-b + std::sqrt(std::max(b * b - a * c, 0.0f))) / a, 0.0f, 1.0f);
}

// Whether the crowd's next step may find the end of the cut corridor among the walker's next
// two corners, by its corners of the last step: it does when they hold it as the first or
// second, or as the third while the walker is about to pass the first (to cross the line
// through the first two).
bool CutInSight(const dtCrowdAgent& ag, float dt) {
  const int n = ag.ncorners;
  if (n == 0) return true;
  if (!(ag.cornerFlags[n - 1] & DT_STRAIGHTPATH_END)) return false;
  if (static_cast<std::size_t>(n) <= kCornersAhead) return true;
  if (static_cast<std::size_t>(n) > kCornersAhead + 1) return false;
  const float* c0 = ag.cornerVerts;
  const float* c1 = ag.cornerVerts + 3;
  const float dx = c1[0] - c0[0], dz = c1[2] - c0[2];
  auto side = [&](float steps) {
    return dx * (ag.npos[2] + ag.vel[2] * steps * dt - c0[2]) -
           dz * (ag.npos[0] + ag.vel[0] * steps * dt - c0[0]);
  };
  return side(-1.0f) * side(2.0f) <= 0.0f;
}

}  // namespace

void NavigationSystem::Impl::KeepWay(AgentRecord& r, const dtPolyRef* path, int count,
                                     const std::vector<dtPolyRef>& refs) {
  r.cut = false;
  r.cutShort = false;
  r.cutAt = 0;
  r.way.clear();
  r.cornerAt.clear();
  // A path of more corners than were pulled straight does not end at its last corner.
  if (count < 2 || refs.size() != r.planned.size() || refs.back() != 0) return;
  int at = 0;
  for (const dtPolyRef ref : refs) {
    // The path's end has no polygon of its own to enter.
    if (ref == 0) {
      r.cornerAt.push_back(count - 1);
      continue;
    }
    while (at < count && path[at] != ref) ++at;
    if (at == count) {  // a corner off the polygons given: no cutting on this walk
      r.cornerAt.clear();
      return;
    }
    r.cornerAt.push_back(at);
  }
  r.way.assign(path, path + count);
}

void NavigationSystem::Impl::CutCorridor(AgentRecord& r, float dt) {
  // A walker held in place by its game code keeps its corridor as it is.
  if (r.way.empty() || r.walk != Walk::Moving || !r.agent->updatePosition) return;
  dtCrowdAgent& ag = CrowdAgent(r);
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return;  // the crowd plans: wait for it
  const int count = ag.corridor.getPathCount();
  const dtPolyRef* path = ag.corridor.getPath();
  const int end = r.cut ? r.cutEnd : static_cast<int>(r.way.size()) - 1;
  if (count == 0 || path[count - 1] != r.way[static_cast<std::size_t>(end)]) {
    // The crowd planned again on its own (the mesh changed under the corridor) and did not get
    // to the cut: the walker plans its whole way again from where it stands.
    if (r.cut && !Plan(r, r.requested)) ClearPath(r);
    return;
  }
  const glm::vec3 at = V(ag.npos);
  const float reach = 2.0f * ag.params.radius + 2.0f * ag.params.maxSpeed * dt + kCutMargin;
  if (r.cut) {
    // A cut on a long leg grows a while before the walker comes near its end; one past a
    // corner also when the crowd would see its end among the walker's next two corners.
    if (r.cutShort ? Dist2D(at, r.cutPoint) >= std::max(reach, kGrowWithin)
                   : Dist2D(at, r.cutPoint) >= reach && !CutInSight(ag, dt))
      return;
  } else if (ag.ncorners > 0) {
    return;
  }
  // Where the corridor joins the way: from that polygon on it runs along the way to its end
  // (topology repair may have changed what lies before it).
  int first = count - 1, joined = end;
  while (first > 0 && joined > 0 &&
         path[first - 1] == r.way[static_cast<std::size_t>(joined - 1)]) {
    --first;
    --joined;
  }
  // The corners ahead enter polygons beyond the joint.
  const std::size_t ahead = static_cast<std::size_t>(
      std::upper_bound(r.cornerAt.begin(), r.cornerAt.end(), joined) - r.cornerAt.begin());
  const std::size_t corner =
      std::min(std::max(ahead + kCornersAhead - 1, r.cut && !r.cutShort ? r.cutAt + 1 : 0),
               r.planned.size() - 1);
  if (CutShort(r, ag, first, joined, ahead > 0 ? ahead - 1 : 0, corner)) return;
  if (!CutCorridorAt(r, ag, first, joined, corner, reach)) {
    if (!Plan(r, r.requested)) ClearPath(r);  // too long to join up: plan again
    return;
  }
  // Cut no more: the corridor runs to the goal for the rest of the walk.
  if (!r.cut) r.way.clear();
}

// The corridor ending kMostAhead from the walker, on the first leg from walkerLeg (the one it
// walks along) that reaches that far, when the planned corner that the rule past corners would
// cut after (cornerLeg) lies farther. False when the rule past corners applies.
bool NavigationSystem::Impl::CutShort(AgentRecord& r, dtCrowdAgent& ag, int first, int joined,
                                      std::size_t walkerLeg, std::size_t cornerLeg) {
  const glm::vec3 at = V(ag.npos);
  if (Dist2D(at, r.planned[cornerLeg]) <= kMostAhead) return false;
  for (std::size_t leg = walkerLeg; leg < cornerLeg; ++leg) {
    const glm::vec3 from = r.planned[leg], to = r.planned[leg + 1];
    // Along a straight leg the distance from the walker is largest at an end: a leg that ends
    // nearer has no point that far.
    if (Dist2D(at, to) <= kMostAhead) continue;
    const glm::vec3 target = from + (to - from) * LeavesCircle(from, to, at, kMostAhead);
    const int stop = WayPolygonAt(r, leg, joined, target);
    if (stop < 0 || !SetCut(r, ag, first, joined, stop, target)) return false;
    r.cut = true;
    r.cutShort = true;
    r.cutAt = leg;
    return true;
  }
  return false;
}

// The polygon of the way that holds point, among those that leg crosses from index from on;
// -1 when none does (by rounding).
int NavigationSystem::Impl::WayPolygonAt(const AgentRecord& r, std::size_t leg, int from,
                                         glm::vec3 point) const {
  for (int i = std::max(r.cornerAt[leg], from); i <= r.cornerAt[leg + 1]; ++i) {
    float height = 0.0f;
    if (dtStatusSucceed(query->getPolyHeight(r.way[static_cast<std::size_t>(i)],
                                             glm::value_ptr(point), &height)))
      return i;
  }
  return -1;
}

// The corridor's own polygons up to first (the way's polygon joined), then the way's up to
// stop, ending at target.
bool NavigationSystem::Impl::SetCut(AgentRecord& r, dtCrowdAgent& ag, int first, int joined,
                                    int stop, glm::vec3 target) {
  const int count = first + 1 + (stop - joined);
  if (stop < joined || count > kMaxPathPolys) return false;
  std::copy(ag.corridor.getPath(), ag.corridor.getPath() + first + 1, polys.begin());
  std::copy(r.way.begin() + joined + 1, r.way.begin() + stop + 1, polys.begin() + first + 1);
  ag.corridor.setCorridor(glm::value_ptr(target), polys.data(), count);
  ag.targetRef = r.way[static_cast<std::size_t>(stop)];
  dtVcopy(ag.targetPos, glm::value_ptr(target));
  r.cutPoint = target;
  r.cutEnd = stop;
  return true;
}

// Sets the corridor to its own polygons up to first (the way's polygon joined), then the way's
// up to a point on the planned path past the given corner, at least reach from the walker; past
// the last corner but one, the whole way.
bool NavigationSystem::Impl::CutCorridorAt(AgentRecord& r, dtCrowdAgent& ag, int first, int joined,
                                           std::size_t corner, float reach) {
  const glm::vec3 at = V(ag.npos);
  const std::size_t last = r.planned.size() - 1;
  int stop = static_cast<int>(r.way.size()) - 1;
  glm::vec3 target = r.goal;
  for (; corner < last; ++corner) {
    const glm::vec3 from = r.planned[corner], to = r.planned[corner + 1];
    const float length = glm::distance(from, to);
    float past = kCutPast;
    while (past < length && Dist2D(at, from + (to - from) * (past / length)) < reach)
      past += kCutPast;
    if (past >= length) continue;  // the next leg is short: past the next corner, then
    target = from + (to - from) * (past / length);
    stop = WayPolygonAt(r, corner, 0, target);
    if (stop < 0) {  // on no polygon of the leg, by rounding: the leg's end instead
      target = to;
      stop = corner + 1 < last ? r.cornerAt[corner + 1] : static_cast<int>(r.way.size()) - 1;
    }
    break;
  }
  const bool whole = corner >= last;
  if (whole) {
    stop = static_cast<int>(r.way.size()) - 1;
    target = r.goal;
  }
  if (!SetCut(r, ag, first, joined, stop, target)) return false;
  r.cut = !whole;
  r.cutShort = false;
  r.cutAt = whole ? 0 : corner;
  return true;
}

void NavigationSystem::Impl::WholeCorridor(AgentRecord& r) {
  if (!r.cut) return;
  dtCrowdAgent& ag = CrowdAgent(r);
  const int count = ag.corridor.getPathCount();
  const int end = r.cutEnd;
  if (count == 0 || ag.corridor.getPath()[count - 1] != r.way[static_cast<std::size_t>(end)]) {
    if (!Plan(r, r.requested)) ClearPath(r);
    return;
  }
  if (!CutCorridorAt(r, ag, count - 1, end, r.planned.size() - 1, 0.0f) && !Plan(r, r.requested))
    ClearPath(r);  // too long to join up: planned again
}

}  // namespace engine
