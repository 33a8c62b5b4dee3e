// The navigation system's public face: building on demand, and the calls of NavMeshAgent.
#include "core/nav/navigation.h"

#include "core/nav/nav_system_impl.h"

namespace engine {

using nav::AgentRecord;
using nav::StopCrowdAgent;
using nav::V;
using nav::Walk;

NavigationSystem::NavigationSystem(Scene& scene)
    : scene_(scene), impl_(std::make_unique<Impl>(*this)) {}

// Defaulted here rather than in the header, where Impl is only declared: destroying the unique_ptr
// needs the complete type.
NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::Step(float dt) { impl_->Step(dt); }

void NavigationSystem::Rebuild() { impl_->Build(); }

void NavigationSystem::LeaveOutUnseenAgents(bool on) { impl_->leaveOutUnseen = on; }

NavigationSystem::WalkerSteps NavigationSystem::walkerSteps() const { return impl_->walkerSteps; }

bool NavigationSystem::hasMesh() {
  impl_->EnsureBuilt();
  return impl_->mesh != nullptr;
}

int NavigationSystem::polygonCount() {
  impl_->EnsureBuilt();
  return impl_->polygons;
}

void NavigationSystem::AgentEnabled(NavMeshAgent& agent) {
  // Enabling an agent that already has a record changes nothing, so it never holds two slots.
  if (impl_->Find(agent)) return;
  int slot;
  if (!impl_->freeSlots.empty()) {
    slot = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
  } else {
    slot = static_cast<int>(impl_->records.size());
    impl_->records.emplace_back();
  }
  // Taken only after the list has grown, since emplace_back may move the records. A reused slot
  // still holds its last agent's values, hence the fresh record assigned next.
  AgentRecord& r = impl_->records[static_cast<std::size_t>(slot)];
  r = AgentRecord{};
  r.agent = &agent;
  agent.crowdIndex_ = slot;
  Impl::ClearPath(r);
  // Put on the mesh lazily (the next query or step), so that a scene being loaded builds its
  // mesh once, after every floor is in place.
}

void NavigationSystem::AgentDisabled(NavMeshAgent& agent) {
  AgentRecord* r = impl_->Find(agent);
  if (!r) return;
  impl_->TakeOff(*r);
  // The record stays in the list, empty, so the slot numbers kept by other agents remain valid.
  r->agent = nullptr;
  impl_->freeSlots.push_back(impl_->SlotOf(*r));
  agent.crowdIndex_ = -1;
}

bool NavigationSystem::IsOnMesh(NavMeshAgent& agent) {
  impl_->EnsureBuilt();
  AgentRecord* r = impl_->Find(agent);
  if (!r) return false;
  impl_->Sync(*r);
  return r->crowd >= 0;
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, glm::vec3 target) {
  impl_->EnsureBuilt();
  AgentRecord* r = impl_->Find(agent);
  if (!r) return false;
  impl_->Sync(*r);
  if (r->crowd < 0) return false;
  // The same destination again keeps a walk under way. A stopped agent is measured from its
  // stopping point: with stoppingDistance 0.5 and radius 0.3, one 0.7 away stays put, one 0.9 away
  // plans again.
  if (r->walk != Walk::None && glm::distance(target, r->requested) <= 1e-5f) {
    if (r->walk == Walk::Moving) return true;
    const glm::vec3 here = V(impl_->CrowdAgent(*r).npos);
    if (glm::distance(here, r->stop) <= agent.stoppingDistance + agent.radius) return true;
  }
  return impl_->Plan(*r, target);
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
  AgentRecord* r = impl_->Find(agent);
  if (!r) return;
  // Nothing is built here: an agent off the mesh only has its record's path cleared.
  if (r->crowd >= 0 && impl_->crowd) {
    impl_->Settle(*r);
    impl_->crowd->resetMoveTarget(r->crowd);
    StopCrowdAgent(impl_->CrowdAgent(*r));
  }
  Impl::ClearPath(*r);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, glm::vec3 position) {
  impl_->EnsureBuilt();
  AgentRecord* r = impl_->Find(agent);
  if (!r || !impl_->crowd) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  // Looked up before anything is changed, so a position too far from the mesh leaves the agent's
  // path and place as they were.
  if (!impl_->NearestForAgent(*r, position, ref, nearest)) return false;
  Impl::ClearPath(*r);
  if (r->crowd < 0) {
    if (!impl_->Place(*r, V(nearest))) return false;
  } else {
    dtCrowdAgent& ag = impl_->CrowdAgent(*r);
    impl_->crowd->resetMoveTarget(r->crowd);
    // The corridor restarts at the new polygon, and the boundary is emptied because its walls were
    // gathered round the old position.
    ag.corridor.reset(ref, nearest);
    dtVcopy(ag.npos, nearest);
    ag.boundary.reset();
    StopCrowdAgent(ag);
  }
  agent.transform().position(V(nearest));
  // Object, crowd agent and record all take the snapped point, not the requested one, so they
  // agree.
  r->synced = V(nearest);
  r->anchor = V(nearest);
  return true;
}

}  // namespace engine
