// The scene's navigation mesh and crowd: built from its floor, obstacle and settings components,
// and grown when more agents come than the crowd can hold.
#include <utility>

#include "core/nav/nav_system_impl.h"
#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/physics.h"

namespace engine {

using nav::AgentRecord;
using nav::kCrowdMaxRadius;
using nav::kFirstCrowdCapacity;
using nav::kQueryNodes;
using nav::Walk;

// An object without a BoxCollider still yields a box: only its transform is filled in, and centre
// and size keep NavBox's defaults.
NavBox NavigationSystem::Impl::BoxOf(const GameObject& object) {
  NavBox box;
  box.toWorld = object.transform().localToWorldMatrix();
  if (const auto* collider = object.GetComponent<BoxCollider>()) {
    box.center = collider->center;
    box.size = collider->size;
  }
  return box;
}

NavBuildInput NavigationSystem::Impl::Gather() const {
  NavBuildInput input;
  Scene& scene = self.scene_;
  for (NavMeshFloor* floor : scene.FindObjectsOfType<NavMeshFloor>())
    if (floor->enabled()) input.floors.push_back(BoxOf(floor->gameObject()));
  for (NavMeshObstacle* obstacle : scene.FindObjectsOfType<NavMeshObstacle>())
    if (obstacle->enabled()) input.obstacles.push_back(BoxOf(obstacle->gameObject()));
  // The first enabled settings component found wins; with none, input.settings keeps its defaults.
  for (NavMeshSettings* settings : scene.FindObjectsOfType<NavMeshSettings>()) {
    if (!settings->enabled()) continue;
    input.settings = {settings->agentRadius, settings->agentHeight, settings->agentMaxClimb,
                      settings->cellSize, settings->cellHeight};
    break;
  }
  return input;
}

void NavigationSystem::Impl::Build() { BuildFrom(Gather()); }

// Everything made from the old mesh is dropped first, then mesh, query and crowd are made in that
// order, each needing the one before. If any of them fails, mesh ends up null and every agent is
// left without a path.
void NavigationSystem::Impl::BuildFrom(NavBuildInput input) {
  self.dirty_ = false;
  // Sync skips an agent whose last placing failed while triedOn equals generation, so the new
  // number lets it try again.
  ++generation;
  // The crowd and the query both point into the mesh, so they are released before it.
  crowd.reset();
  crowdAgents.clear();
  crowdToRecord.clear();
  query.reset();
  mesh.reset();
  polygons = 0;
  // Noted before the crowd indices are wiped, because it decides below whether an agent may step
  // out to nearby ground or is only placed where its object stands.
  std::vector<bool> wasOn(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    wasOn[i] = records[i].crowd >= 0;
    records[i].crowd = -1;
  }

  NavBuildResult built = TakeOrBuildNavMesh(input);
  if (!built.error.empty()) Log::Write(built.error);
  mesh = std::move(built.mesh);
  polygons = built.polygons;
  builtFrom = std::move(input);
  layout = built.layout;
  ground = std::move(built.ground);
  if (mesh) {
    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
      Log::Write("NavigationSystem: the mesh query could not be made");
      query.reset();
      mesh.reset();
    }
  }
  if (mesh) {
    // Free slots are not counted. The capacity doubles from 32 until all live agents fit: 33
    // agents give 64, 70 give 128.
    int live = 0;
    for (const AgentRecord& r : records) live += r.agent ? 1 : 0;
    int capacity = kFirstCrowdCapacity;
    while (capacity < live) capacity *= 2;
    if (!MakeCrowd(capacity)) mesh.reset();
  }
  // Agents stay where they stand; walking ones plan their way again on the new mesh.
  for (AgentRecord& r : records) {
    if (!r.agent) continue;
    // Copied before placing, so the choices below rest on what the agent was doing before the
    // rebuild.
    const Walk walk = r.walk;
    const bool placed = mesh && (wasOn[static_cast<std::size_t>(SlotOf(r))]
                                     ? PlaceOrStepOut(r)
                                     : Place(r, r.agent->transform().position()));
    if (!placed) {
      ClearPath(r);
      continue;
    }
    if (walk == Walk::Moving && !Plan(r, r.requested)) ClearPath(r);
    if (walk == Walk::Arrived) r.stop = r.anchor;
  }
}

bool NavigationSystem::Impl::MakeCrowd(int capacity) {
  crowdAgents.clear();
  crowd.reset(dtAllocCrowd());
  if (!crowd || !crowd->init(capacity, kCrowdMaxRadius, mesh.get())) {
    Log::Write("NavigationSystem: the crowd could not be made");
    crowd.reset();
    return false;
  }
  // Few samples: agents only sample at all while others are near (see Params).
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  // Params gives every agent obstacleAvoidanceType 0, so changing set 0 reaches them all; fields
  // not set here keep Detour's defaults.
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  crowdCapacity = capacity;
  crowdToRecord.assign(static_cast<std::size_t>(capacity), -1);
  // Detour allocates its agents once in init, so these pointers hold until the crowd is replaced.
  for (int i = 0; i < capacity; ++i) crowdAgents.push_back(crowd->getEditableAgent(i));
  return true;
}

// A crowd twice as large, with every agent where it was, on the same path.
bool NavigationSystem::Impl::GrowCrowd() {
  // Holds copies, not pointers, because MakeCrowd frees the old crowd and its corridors before the
  // agents are added again.
  struct Saved {
    int slot;
    float pos[3], vel[3], target[3];
    std::vector<dtPolyRef> path;
    bool walking, partial;
    dtCrowdAgentParams params;
  };
  std::vector<Saved> saved;
  for (AgentRecord& r : records) {
    if (!r.agent || r.crowd < 0) continue;
    // A lone walker's corridor lags behind it between corners; settling brings it up to the agent
    // before the path is copied.
    Settle(r);
    const dtCrowdAgent& ag = CrowdAgent(r);
    Saved s{SlotOf(r),  {},       {}, {}, {}, ag.targetState == DT_CROWDAGENT_TARGET_VALID,
            ag.partial, ag.params};
    dtVcopy(s.pos, ag.npos);
    dtVcopy(s.vel, ag.vel);
    dtVcopy(s.target, ag.corridor.getTarget());
    s.path.assign(ag.corridor.getPath(), ag.corridor.getPath() + ag.corridor.getPathCount());
    saved.push_back(std::move(s));
  }
  if (!MakeCrowd(crowdCapacity * 2)) return false;
  for (Saved& s : saved) {
    AgentRecord& r = records[static_cast<std::size_t>(s.slot)];
    // The new index may differ from the old one, so both directions of the mapping are written
    // again; a negative index means the agent was not added.
    r.crowd = crowd->addAgent(s.pos, &s.params);
    if (r.crowd < 0) {
      TakeOff(r);
      continue;
    }
    crowdToRecord[static_cast<std::size_t>(r.crowd)] = s.slot;
    dtCrowdAgent& ag = CrowdAgent(r);
    // addAgent starts an agent at rest, so without this a walker would have to speed up again from
    // zero.
    dtVcopy(ag.vel, s.vel);
    // Standing agents keep the corridor addAgent gave them; the check for an empty path also
    // guards the read of its first polygon.
    if (s.walking && !s.path.empty()) {
      ag.corridor.reset(s.path[0], s.pos);
      SetCrowdPath(ag, s.path.data(), static_cast<int>(s.path.size()), s.target, s.partial);
    }
  }
  return true;
}

}  // namespace engine
