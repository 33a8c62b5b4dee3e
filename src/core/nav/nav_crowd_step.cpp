// The crowd's step: each agent synced with its object, the crowd moved, and each agent's object,
// turn, remaining path and arrival brought up to date.
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/compat/portable_math.h"
#include "core/nav/nav_system_impl.h"

namespace engine {

using nav::AgentRecord;
using nav::Dist2D;
using nav::kContactFactor;
using nav::kCrowdMaxRadius;
using nav::kParked;
using nav::kSnapDistance;
using nav::PathLength;
using nav::Pending;
using nav::StopCrowdAgent;
using nav::V;
using nav::Walk;

inline void NavigationSystem::Impl::ApplyParams(AgentRecord& r) {
  const dtCrowdAgent& ag = CrowdAgent(r);
  const NavMeshAgent& a = *r.agent;
  // Velocity sampling is by far the dearest part of a step: only walkers with others near
  // (as found in the last step) pay for it.
  const bool avoid = r.walk == Walk::Moving && a.updatePosition && ag.nneis > 0;
  const AgentRecord::Settings from{a.radius, a.height,         a.acceleration,
                                   a.speed,  a.updatePosition, avoid};
  // Settings as they were: the parameters made from them are already the crowd's.
  if (from == r.appliedFrom) return;
  r.appliedFrom = from;
  const dtCrowdAgentParams p = Params(r, avoid);
  const dtCrowdAgentParams& q = r.applied;
  if (p.radius != q.radius || p.height != q.height || p.maxAcceleration != q.maxAcceleration ||
      p.maxSpeed != q.maxSpeed || p.updateFlags != q.updateFlags) {
    crowd->updateAgentParameters(r.crowd, &p);
    r.applied = p;
  }
}

// The agent has arrived: it stops. endsHere moves the end of its path to where it stands.
void NavigationSystem::Impl::Arrive(AgentRecord& r, bool endsHere) {
  Settle(r);
  dtCrowdAgent& ag = CrowdAgent(r);
  crowd->resetMoveTarget(r.crowd);
  StopCrowdAgent(ag);
  r.walk = Walk::Arrived;
  r.stop = V(ag.npos);
  NavMeshAgent& a = *r.agent;
  a.velocity_ = glm::vec3(0.0f);
  if (endsHere) a.corners_ = {r.stop};
}

// Another agent stands in the way of the end of r's path (see the top of navigation.h).
inline bool NavigationSystem::Impl::Blocked(const AgentRecord& r, const dtCrowdAgent& ag) const {
  const glm::vec3 position = V(ag.npos);
  for (int j = 0; j < ag.nneis; ++j) {
    const int index = ag.neis[j].idx;
    const int slot = crowdToRecord[static_cast<std::size_t>(index)];
    if (slot < 0) continue;
    const AgentRecord& other = records[static_cast<std::size_t>(slot)];
    const dtCrowdAgent& oag = *crowdAgents[static_cast<std::size_t>(index)];
    const glm::vec3 there = V(oag.npos);
    const float contact = ag.params.radius + oag.params.radius;
    if (Dist2D(position, there) > contact * kContactFactor) continue;
    const bool sameWay = other.walk != Walk::None && Dist2D(other.goal, r.goal) <= contact;
    if (other.walk == Walk::Arrived && sameWay) return true;
    const bool still = other.walk != Walk::Moving || !other.agent->updatePosition;
    if (Dist2D(r.goal, there) <= contact && (still || sameWay)) return true;
  }
  return false;
}

// After the crowd's step: the agent's remaining path and whether it has arrived.
inline void NavigationSystem::Impl::Advance(AgentRecord& r, float dt) {
  dtCrowdAgent& ag = CrowdAgent(r);
  NavMeshAgent& a = *r.agent;
  if (Pending(ag)) return;
  // The crowd's corners were found before it moved the agent this step; from the new
  // position the way still runs through them.
  std::vector<glm::vec3>& corners = a.corners_;
  corners.clear();
  corners.push_back(V(ag.npos));
  // The end of a corridor cut short is a planned corner, not the end of the walk.
  bool reachesEnd = false, reachesCut = false;
  for (int i = 0; i < ag.ncorners; ++i) {
    corners.push_back(V(ag.cornerVerts + 3 * i));
    if (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) (r.cut ? reachesCut : reachesEnd) = true;
  }
  if (ag.ncorners == 0) {
    corners.push_back(r.goal);
  } else if (!reachesEnd) {
    const glm::vec3 last = corners.back();
    std::size_t next = reachesCut ? r.cutAt + 1 : r.planned.size();
    for (std::size_t i = 0; i < r.planned.size() && !reachesCut; ++i)
      if (glm::distance(r.planned[i], last) < 0.05f) next = i + 1;
    if (next < r.planned.size())
      corners.insert(corners.end(), r.planned.begin() + static_cast<std::ptrdiff_t>(next),
                     r.planned.end());
    else
      corners.push_back(r.goal);
  }
  const float remaining = PathLength(corners);
  if (remaining <= a.stoppingDistance) {
    Arrive(r, false);
  } else if (remaining <= kSnapDistance && a.updatePosition) {
    ag.corridor.movePosition(glm::value_ptr(r.goal), query.get(), &filter);
    dtVcopy(ag.npos, ag.corridor.getPos());
    a.transform().position(V(ag.npos));
    r.synced = V(ag.npos);
    r.anchor = V(ag.npos);
    corners = {V(ag.npos)};
    Arrive(r, false);
  } else if (remaining <= 4.0f * (ag.params.radius + kCrowdMaxRadius) && Blocked(r, ag)) {
    Arrive(r, true);
  } else if (Stalled(r, remaining, dt)) {
    // Standing still here is not arriving: its goal lies ahead, and it walks on to it.
    r.pushing = true;
    r.pushedTo = remaining - nav::kPushThrough;
    r.stalled = 0.0f;
  }
}

// Whether the walker has made no headway for kGiveUpAfter seconds. Only an agent that moves its
// object can make headway; one held in place by its game code waits as long as it is held.
inline bool NavigationSystem::Impl::Stalled(AgentRecord& r, float remaining, float dt) {
  if (!r.agent->updatePosition || r.agent->speed <= 0.0f) {
    r.stalled = 0.0f;
    return false;
  }
  if (remaining < r.closest - nav::kProgress) {
    r.closest = remaining;
    r.stalled = 0.0f;
    return false;
  }
  r.stalled += dt;
  return r.stalled >= nav::kGiveUpAfter;
}

inline void NavigationSystem::Impl::Turn(NavMeshAgent& a, glm::vec3 velocity, float dt) {
  if (velocity.x * velocity.x + velocity.z * velocity.z < 1e-6f) return;
  Transform& t = a.transform();
  const glm::vec3 forward = t.forward();
  // Already facing its way (within a hundredth of a degree): nothing to turn.
  const float cross = forward.x * velocity.z - forward.z * velocity.x;
  const float dot = forward.x * velocity.x + forward.z * velocity.z;
  if (dot > 0.0f && std::fabs(cross) <= 2e-4f * dot) return;
  const float current = compat::Atan2(forward.x, forward.z);
  const float wanted = compat::Atan2(velocity.x, velocity.z);
  float turn = wanted - current;
  while (turn > glm::pi<float>()) turn -= glm::two_pi<float>();
  while (turn < -glm::pi<float>()) turn += glm::two_pi<float>();
  const float most = glm::radians(std::max(a.angularSpeed, 0.0f)) * dt;
  turn = std::clamp(turn, -most, most);
  const float half = 0.5f * (current + turn);
  t.rotation(glm::quat(compat::Cos(half), 0.0f, compat::Sin(half), 0.0f));  // about the y axis
}

// An agent without a path stands still: the crowd leaves it out of its own step (no
// corners, boundary, steering or move along the mesh), yet walkers still see it as a
// neighbour, steer round it and are held off it.
inline void NavigationSystem::Impl::Park(AgentRecord& r) {
  dtCrowdAgent& ag = CrowdAgent(r);
  if (ag.state != DT_CROWDAGENT_STATE_WALKING) return;
  ag.state = kParked;
  StopCrowdAgent(ag);
  ag.nneis = 0;
}

void NavigationSystem::Impl::Step(float dt) {
  if (dt <= 0.0f) return;
  EnsureBuilt();
  if (!crowd) return;
  bool anyWalker = false;
  for (AgentRecord& r : records) {
    if (!r.agent) continue;
    Sync(r);
    if (r.crowd < 0) continue;
    ApplyParams(r);
    if (r.walk != Walk::Moving)
      Park(r);
    else
      anyWalker = true;
  }
  // Who is near whom only matters to walkers.
  if (anyWalker) FillNearGrid(dt);
  int steered = 0;
  for (AgentRecord& r : records) {
    if (!r.agent || r.crowd < 0 || r.walk != Walk::Moving) continue;
    if (!r.pushing && !CanWalkAlone(r, dt) && !DetourAroundStanding(r, dt)) {
      Settle(r);
      CutCorridor(r, dt);
      ++steered;
      continue;
    }
    ++walkerSteps.alone;
    if (!r.alone) SetOutAlone(r);
    // Out of the crowd's own step, yet seen by its walkers as a neighbour on the move.
    CrowdAgent(r).state = kParked;
  }
  // With nobody to steer the crowd's step would only sort standing agents into its grid.
  walkerSteps.steered += steered;
  if (steered > 0) {
    LeaveOutUnseen();
    crowd->update(dt, nullptr);
    BringBackUnseen();
  }
  for (AgentRecord& r : records) {
    if (!r.agent || r.crowd < 0) continue;
    NavMeshAgent& a = *r.agent;
    dtCrowdAgent& ag = CrowdAgent(r);
    if (ag.state == kParked) ag.state = DT_CROWDAGENT_STATE_WALKING;
    if (ag.state == DT_CROWDAGENT_STATE_INVALID) {
      TakeOff(r);
      continue;
    }
    if (r.alone) WalkAlone(r, dt);
    if (a.updatePosition) {
      const glm::vec3 position = V(ag.npos);
      // A standing agent is not moved by the crowd: its object needs no new position.
      if (r.walk == Walk::Moving || position != r.synced) a.transform().position(position);
      r.synced = position;
      // Where it walked to is where it stays once it stops moving its object: an anchor left
      // at the start of the walk would pull the agent back there and the next walk would
      // begin from it, a jump of the object.
      r.anchor = position;
      a.velocity_ = V(ag.vel);
    } else {
      // Others may have pushed it in the crowd; the object stays where it was placed.
      if (Dist2D(V(ag.npos), r.anchor) > 1e-5f) {
        ag.corridor.movePosition(glm::value_ptr(r.anchor), query.get(), &filter);
        dtVcopy(ag.npos, ag.corridor.getPos());
      }
      StopCrowdAgent(ag);
      a.velocity_ = glm::vec3(0.0f);
    }
    if (a.updateRotation) Turn(a, a.velocity_, dt);
    a.pathPending_ = r.walk == Walk::Moving && Pending(ag);
    if (r.walk != Walk::Moving) continue;
    if (r.alone)
      AdvanceAlone(r);
    else
      Advance(r, dt);
  }
}

}  // namespace engine
