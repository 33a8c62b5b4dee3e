// Putting agents on the mesh where their objects stand, taking them off, and following objects
// that were moved by hand.
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/type_ptr.hpp>

#include "core/nav/nav_system_impl.h"

namespace engine {

using nav::AgentRecord;
using nav::Dist2D;
using nav::kPlaceAcross;
using nav::StopCrowdAgent;
using nav::V;
using nav::Walk;

void NavigationSystem::Impl::TakeOff(AgentRecord& r) {
  if (r.crowd >= 0 && crowd) {
    crowd->removeAgent(r.crowd);
    crowdToRecord[static_cast<std::size_t>(r.crowd)] = -1;
  }
  r.crowd = -1;
  ClearPath(r);
}

// The nearest polygon to position within half a metre across and the agent's height.
bool NavigationSystem::Impl::NearestForAgent(const AgentRecord& r, glm::vec3 position,
                                             dtPolyRef& ref, float* nearest) {
  const float height = std::max(r.agent->height, 0.1f);
  const float extents[3] = {kPlaceAcross, height, kPlaceAcross};
  ref = 0;
  query->findNearestPoly(glm::value_ptr(position), extents, &filter, &ref, nearest);
  if (!ref) return false;
  return Dist2D(V(nearest), position) <= kPlaceAcross &&
         std::fabs(nearest[1] - position.y) <= height;
}

// Puts an agent that is not in the crowd on the mesh where its object stands, with no path.
bool NavigationSystem::Impl::Place(AgentRecord& r, glm::vec3 position) {
  if (!crowd) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  if (!NearestForAgent(r, position, ref, nearest)) {
    r.triedAt = position;
    r.triedOn = generation;
    return false;
  }
  const dtCrowdAgentParams p = Params(r, false);
  int index = crowd->addAgent(nearest, &p);
  if (index < 0 && GrowCrowd()) index = crowd->addAgent(nearest, &p);
  if (index < 0) return false;
  r.crowd = index;
  r.alone = false;  // a new crowd agent: its corridor starts where it stands
  r.applied = p;
  r.appliedFrom.radius = std::numeric_limits<float>::quiet_NaN();
  crowdToRecord[static_cast<std::size_t>(index)] = SlotOf(r);
  const dtCrowdAgent& ag = CrowdAgent(r);
  if (ag.state == DT_CROWDAGENT_STATE_INVALID) {
    TakeOff(r);
    return false;
  }
  r.synced = position;
  r.anchor = V(ag.npos);
  return true;
}

// Left off the mesh under an obstacle switched on where it stood, an agent could never walk again
// (and a walk it was on would never end). Agents whose objects their game code holds stay where
// they are put: they get on the mesh when they are moved.
bool NavigationSystem::Impl::PlaceOrStepOut(AgentRecord& r) {
  const glm::vec3 position = r.agent->transform().position();
  if (Place(r, position)) return true;
  dtPolyRef ref = 0;
  float nearest[3];
  // Standing on the mesh, it failed to get into the crowd: stepping aside would not help.
  if (!r.agent->updatePosition || !query || NearestForAgent(r, position, ref, nearest))
    return false;
  const float height = std::max(r.agent->height, 0.1f);
  const float extents[3] = {nav::kStepOutReach, height, nav::kStepOutReach};
  query->findNearestPoly(glm::value_ptr(position), extents, &filter, &ref, nearest);
  if (!ref || Dist2D(V(nearest), position) > nav::kStepOutReach) return false;
  r.agent->transform().position(V(nearest));
  return Place(r, V(nearest));
}

void NavigationSystem::Impl::Follow(AgentRecord& r, glm::vec3 position) {
  Settle(r);
  dtCrowdAgent& ag = CrowdAgent(r);
  const float height = std::max(r.agent->height, 0.1f);
  // A short move is followed along the surface, which keeps the path.
  if (Dist2D(V(ag.npos), position) < 1.0f) {
    ag.corridor.movePosition(glm::value_ptr(position), query.get(), &filter);
    const glm::vec3 reached = V(ag.corridor.getPos());
    if (Dist2D(reached, position) < 0.01f && std::fabs(reached.y - position.y) <= height) {
      dtVcopy(ag.npos, ag.corridor.getPos());
      r.synced = position;
      r.anchor = reached;
      return;
    }
  }
  // Anything else is a jump: the agent is put down again where the object now stands.
  dtPolyRef ref = 0;
  float nearest[3];
  if (!NearestForAgent(r, position, ref, nearest)) {
    TakeOff(r);
    r.triedAt = position;
    r.triedOn = generation;
    return;
  }
  crowd->resetMoveTarget(r.crowd);
  ag.corridor.reset(ref, nearest);
  dtVcopy(ag.npos, nearest);
  ag.boundary.reset();
  ag.ncorners = 0;
  StopCrowdAgent(ag);
  r.synced = position;
  r.anchor = V(nearest);
  if (r.walk == Walk::Moving && !Plan(r, r.requested)) ClearPath(r);
}

}  // namespace engine
