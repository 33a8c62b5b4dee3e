// Walking alone round someone who stands in the way. A walker whose next leg passes too near an
// agent that stands still (a chef at a bench, a waiter at the counter), or two side by side,
// would need the crowd's steering only to get round them: instead its leg bends at one new
// corner, where the two lines that just clear them from either end of the leg meet, when both
// new legs run on the mesh and nobody else comes near. Otherwise the crowd steers it, as before.
#include <cfloat>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "core/compat/portable_math.h"
#include "core/nav/nav_system_impl.h"

namespace engine {

using nav::AgentRecord;
using nav::AloneRange;
using nav::kAloneMargin;
using nav::kMaxPathPolys;
using nav::NearGrid;
using nav::OnCourse;
using nav::V;
using nav::Walk;

namespace {

// How much farther from the standing agent than touching distance the new legs pass.
constexpr float kDetourClearance = 0.05f;
// A bend that makes the leg longer than this is no way round: the crowd steers instead.
constexpr float kDetourMost = 1.0f;
// How long a walker steered by the crowd waits before it tries a bend again.
constexpr float kRetryAfter = 0.25f;

glm::vec2 Flat(glm::vec3 v) { return {v.x, v.z}; }

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float l2 = glm::dot(ab, ab);
  const float t = l2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// The direction from x along which a line just touches the circle round s of the given
// radius, on the side given by sign (x outside the circle).
glm::vec2 Tangent(glm::vec2 x, glm::vec2 s, float radius, float sign) {
  const glm::vec2 v = s - x;
  const float d = glm::length(v);
  const float angle = sign * compat::Asin(std::min(radius / d, 1.0f));
  const float c = compat::Cos(angle), n = compat::Sin(angle);
  const glm::vec2 u = v / d;
  return {u.x * c - u.y * n, u.x * n + u.y * c};
}

// Where the lines from p and from q that touch the circle on one side meet, if they do ahead
// of both and the bend they make clears the circle.
bool Bend(glm::vec2 p, glm::vec2 q, glm::vec2 s, float radius, float sign, glm::vec2& bend) {
  const glm::vec2 up = Tangent(p, s, radius, sign), uq = Tangent(q, s, radius, -sign);
  const float across = Cross(up, uq);
  if (std::fabs(across) < 1e-6f) return false;
  const float a = Cross(q - p, uq) / across, b = Cross(q - p, up) / across;
  if (a <= 0.0f || b <= 0.0f) return false;
  bend = p + up * a;
  // Rounding leaves the new legs a hair inside the circle at most.
  const float least = radius - 1e-3f;
  return SegmentDistance(s, p, bend) >= least && SegmentDistance(s, bend, q) >= least;
}

}  // namespace

bool NavigationSystem::Impl::Walkable(dtPolyRef& ref, glm::vec3 from, glm::vec3 to) {
  dtPolyRef seen[kMaxPathPolys];
  int n = 0;
  float t = 0.0f, normal[3];
  const dtStatus status = query->raycast(ref, glm::value_ptr(from), glm::value_ptr(to), &filter, &t,
                                         normal, seen, &n, kMaxPathPolys);
  if (dtStatusFailed(status) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || t != FLT_MAX ||
      n == 0)
    return false;
  ref = seen[n - 1];
  return true;
}

bool NavigationSystem::Impl::DetourAroundStanding(AgentRecord& r, float dt) {
  if (!r.alone) {
    // A walker the crowd steers sets out alone to try: not again for a while if it fails.
    r.bendWait -= dt;
    if (r.bendWait > 0.0f || !StandingInWay(r, dt)) return false;
    SetOutAlone(r);
    // The crowd's heading may have pointed at the standing agent where the way on does not:
    // then the walker goes on alone without a bend.
    if (r.alone && (BendRound(r, dt) || CanWalkAlone(r, dt))) return true;
    Settle(r);
    r.bendWait = kRetryAfter;
    return false;
  }
  return StandingInWay(r, dt) && BendRound(r, dt);
}

bool NavigationSystem::Impl::StandingInWay(AgentRecord& r, float dt) {
  const dtCrowdAgent& ag = CrowdAgent(r);
  const NavMeshAgent& a = *r.agent;
  const glm::vec2 at = Flat(V(ag.npos));
  const glm::vec2 heading = Heading(r, at) * a.speed;
  // One or two agents in the way, standing; anyone on the move (or a third one in the way) and
  // the crowd steers.
  NearGrid::Item inWay[2];
  int count = 0;
  const bool other = near.AnyNear(
      at, AloneRange(ag.params, a.speed, dt), SlotOf(r), [&](const NearGrid::Item& it) {
        if (!OnCourse(it, at, heading, ag.params.radius)) return false;
        const AgentRecord& o = records[static_cast<std::size_t>(it.slot)];
        if ((o.walk == Walk::Moving && o.agent->updatePosition) || count == 2) return true;
        inWay[count++] = it;
        return false;
      });
  if (other || count == 0) return false;
  r.inWay = inWay[0];
  if (count == 2) {
    // Two side by side are gone round as one: the circle that holds them both.
    const float apart = glm::distance(inWay[0].at, inWay[1].at);
    r.inWay.at = 0.5f * (inWay[0].at + inWay[1].at);
    r.inWay.radius = 0.5f * apart + std::max(inWay[0].radius, inWay[1].radius);
    r.inWay.slot = -1;
  }
  return true;
}

bool NavigationSystem::Impl::BendRound(AgentRecord& r, float dt) {
  if (r.leg == 0 || r.leg >= r.route.size()) return false;
  const NearGrid::Item& standing = r.inWay;
  dtCrowdAgent& ag = CrowdAgent(r);
  const glm::vec3 p = V(ag.npos), q = r.route[r.leg];
  const glm::vec2 s = standing.at;
  const float radius = ag.params.radius + standing.radius + kAloneMargin + kDetourClearance;
  // Too near either end to pass, or in the way only past the next corner.
  if (glm::distance(Flat(p), s) <= radius || glm::distance(Flat(q), s) <= radius ||
      SegmentDistance(s, Flat(p), Flat(q)) >= radius)
    return false;
  const float straight = glm::distance(Flat(p), Flat(q));
  glm::vec2 best(0.0f);
  float shortest = straight + kDetourMost;
  for (const float sign : {1.0f, -1.0f}) {
    glm::vec2 bend;
    if (!Bend(Flat(p), Flat(q), s, radius, sign, bend)) continue;
    const float length = glm::distance(Flat(p), bend) + glm::distance(bend, Flat(q));
    if (length < shortest) {
      shortest = length;
      best = bend;
    }
  }
  if (shortest >= straight + kDetourMost) return false;
  const float along = glm::distance(Flat(p), best) / shortest;
  const glm::vec3 corner(best.x, p.y + (q.y - p.y) * along, best.y);
  // Both new legs on the mesh: from the corridor's corner to the walker, on to the bend, and
  // on to the leg's end.
  dtPolyRef ref = ag.corridor.getFirstPoly();
  if (!Walkable(ref, V(ag.corridor.getPos()), p) || !Walkable(ref, p, corner) ||
      !Walkable(ref, corner, q))
    return false;
  const float beyond = r.beyond;
  r.route.insert(r.route.begin() + static_cast<std::ptrdiff_t>(r.leg), corner);
  r.beyond += nav::Dist2D(corner, q);
  if (CanWalkAlone(r, dt)) {
    // The corridor follows from where the walker turns off its leg.
    ag.corridor.movePosition(glm::value_ptr(p), query.get(), &filter);
    return true;
  }
  r.route.erase(r.route.begin() + static_cast<std::ptrdiff_t>(r.leg));
  r.beyond = beyond;
  return false;
}

}  // namespace engine
