// Walkers with nobody near: no one to steer round, so the crowd's work for them each step
// (corners, wall boundary, path checks, the move along the mesh) buys nothing. They walk their
// straight path on their own, at the pace the crowd would give them (speeding up at their
// acceleration, slowing down over the last two radii), and go back into the crowd's steering
// as soon as anyone comes within its query range. Along a straight path an agent never leaves
// the mesh, and its walk is exactly the path's length.
#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "core/nav/nav_system_impl.h"

namespace engine {

using nav::AgentRecord;
using nav::AloneRange;
using nav::Dist2D;
using nav::kParked;
using nav::kSnapDistance;
using nav::Pending;
using nav::V;
using nav::Walk;

namespace {

glm::vec2 Flat(const float* p) { return {p[0], p[2]}; }

}  // namespace

// Which way the agent heads now: along its route when it walks alone, else towards the crowd's
// next corner.
glm::vec2 NavigationSystem::Impl::Heading(const AgentRecord& r, glm::vec2 at) const {
  glm::vec2 to = at;
  if (r.alone && r.leg < r.route.size()) {
    to = {r.route[r.leg].x, r.route[r.leg].z};
  } else {
    const dtCrowdAgent& ag = CrowdAgent(r);
    if (ag.ncorners > 0)
      to = Flat(ag.cornerVerts);
    else if (r.planned.size() > 1)
      to = {r.planned[1].x, r.planned[1].z};
  }
  const glm::vec2 d = to - at;
  const float length = std::sqrt(glm::dot(d, d));
  return length > 1e-6f ? d / length : glm::vec2(0.0f);
}

void NavigationSystem::Impl::FillNearGrid(float dt) {
  nearItems.clear();
  float widest = 1.0f;
  for (const AgentRecord& r : records) {
    if (!r.agent || r.crowd < 0) continue;
    const dtCrowdAgent& ag = CrowdAgent(r);
    nearItems.push_back({Flat(ag.npos), Flat(ag.vel), ag.params.radius, SlotOf(r)});
    widest = std::max(widest, AloneRange(ag.params, r.agent->speed, dt));
  }
  near.Fill(nearItems, widest);
}

bool NavigationSystem::Impl::CanWalkAlone(const AgentRecord& r, float dt) const {
  const NavMeshAgent& a = *r.agent;
  if (r.walk != Walk::Moving || !a.updatePosition || a.speed <= 0.0f) return false;
  const dtCrowdAgent& ag = CrowdAgent(r);
  if (ag.state != DT_CROWDAGENT_STATE_WALKING || Pending(ag) ||
      ag.targetState != DT_CROWDAGENT_TARGET_VALID)
    return false;
  const glm::vec2 at = Flat(ag.npos);
  const glm::vec2 velocity = Heading(r, at) * a.speed;
  const float radius = ag.params.radius;
  // Someone in range on a course that comes within reach of this walker's soon: the crowd
  // steers it. Others in range on courses that stay apart need no steering.
  return !near.AnyNear(
      at, AloneRange(ag.params, a.speed, dt), SlotOf(r),
      [&](const nav::NearGrid::Item& other) { return nav::OnCourse(other, at, velocity, radius); });
}

// The way on from where the agent stands, along the crowd's corridor (the whole way, not a cut
// of it), pulled straight.
void NavigationSystem::Impl::SetOutAlone(AgentRecord& r) {
  WholeCorridor(r);
  if (r.walk != Walk::Moving) return;
  dtCrowdAgent& ag = CrowdAgent(r);
  StraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(), ag.corridor.getPathCount(),
               r.route);
  r.route.front() = V(ag.npos);
  r.leg = 1;
  r.beyond = 0.0f;
  for (std::size_t i = 2; i < r.route.size(); ++i) r.beyond += Dist2D(r.route[i - 1], r.route[i]);
  r.pace = std::sqrt(ag.vel[0] * ag.vel[0] + ag.vel[2] * ag.vel[2]);
  r.alone = true;
}

void NavigationSystem::Impl::WalkAlone(AgentRecord& r, float dt) {
  dtCrowdAgent& ag = CrowdAgent(r);
  const NavMeshAgent& a = *r.agent;
  glm::vec3 position = V(ag.npos);
  const std::size_t end = r.route.size();
  const float remaining = r.leg < end ? Dist2D(position, r.route[r.leg]) + r.beyond : 0.0f;
  // As the crowd does: full speed until the last two radii, then in proportion to what is left.
  const float slowDown = 2.0f * ag.params.radius;
  const float wanted = a.speed * std::min(1.0f, remaining / slowDown);
  const float change = std::max(a.acceleration, 0.0f) * dt;
  r.pace = std::clamp(wanted, r.pace - change, r.pace + change);
  float travel = r.pace * dt;
  glm::vec3 heading(0.0f);
  while (travel > 0.0f && r.leg < end) {
    const glm::vec3 corner = r.route[r.leg];
    const float gap = Dist2D(position, corner);
    if (gap > 1e-6f) heading = (corner - position) / gap;
    if (travel < gap) {
      position += (corner - position) * (travel / gap);
      break;
    }
    travel -= gap;
    position = corner;
    // The corridor follows corner by corner: each leg is a straight line on the mesh.
    ag.corridor.movePosition(glm::value_ptr(corner), query.get(), &filter);
    if (++r.leg < end) r.beyond -= Dist2D(corner, r.route[r.leg]);
  }
  r.beyond = std::max(r.beyond, 0.0f);
  dtVcopy(ag.npos, glm::value_ptr(position));
  const glm::vec3 velocity(heading.x * r.pace, 0.0f, heading.z * r.pace);
  dtVcopy(ag.vel, glm::value_ptr(velocity));
  dtVcopy(ag.nvel, ag.vel);
}

// Advance for an agent walking alone: its remaining path and whether it has arrived.
void NavigationSystem::Impl::AdvanceAlone(AgentRecord& r) {
  NavMeshAgent& a = *r.agent;
  dtCrowdAgent& ag = CrowdAgent(r);
  const glm::vec3 position = V(ag.npos);
  std::vector<glm::vec3>& corners = a.corners_;
  corners.clear();
  corners.push_back(position);
  corners.insert(corners.end(), r.route.begin() + static_cast<std::ptrdiff_t>(r.leg),
                 r.route.end());
  const float remaining =
      r.leg < r.route.size() ? Dist2D(position, r.route[r.leg]) + r.beyond : 0.0f;
  if (r.pushing && remaining < r.pushedTo) {
    r.pushing = false;
    r.closest = remaining;
  }
  if (remaining <= a.stoppingDistance) {
    Arrive(r, false);
  } else if (remaining <= kSnapDistance) {
    const glm::vec3 goal = r.route.back();
    dtVcopy(ag.npos, glm::value_ptr(goal));
    a.transform().position(goal);
    r.synced = goal;
    r.anchor = goal;
    corners = {goal};
    Arrive(r, false);
  }
}

void NavigationSystem::Impl::Settle(AgentRecord& r) {
  if (!r.alone) return;
  r.alone = false;
  dtCrowdAgent& ag = CrowdAgent(r);
  float position[3];
  dtVcopy(position, ag.npos);
  ag.corridor.movePosition(position, query.get(), &filter);
  if (Dist2D(V(ag.corridor.getPos()), V(position)) <= 0.01f) {
    dtVcopy(ag.npos, ag.corridor.getPos());
    ag.ncorners = 0;
    return;
  }
  // The corridor could not follow (a leg crossed more polygons than one move along the
  // surface looks at): it starts again where the agent stands, and a walker plans again.
  dtPolyRef ref = 0;
  float nearest[3];
  if (!NearestForAgent(r, V(position), ref, nearest)) return;
  ag.corridor.reset(ref, nearest);
  dtVcopy(ag.npos, nearest);
  ag.boundary.reset();
  ag.ncorners = 0;
  if (r.walk == Walk::Moving && !Plan(r, r.requested)) ClearPath(r);
}

}  // namespace engine
