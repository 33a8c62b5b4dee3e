#include "core/nav/navigation.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/registry.h"
#include "core/nav/nav_agent.h"
#include "core/nav/nav_build.h"
#include "core/scene/physics.h"
#include "core/scene/transform.h"

namespace engine {

// ---- the marker components --------------------------------------------------------------------

void NavMeshFloor::Visit(FieldVisitor& visitor) { Component::Visit(visitor); }
void NavMeshFloor::OnEnable() { scene().System<NavigationSystem>().MarkDirty(); }
void NavMeshFloor::OnDisable() {
  if (auto* navigation = scene().FindSystem<NavigationSystem>()) navigation->MarkDirty();
}

void NavMeshObstacle::Visit(FieldVisitor& visitor) { Component::Visit(visitor); }
void NavMeshObstacle::OnEnable() { scene().System<NavigationSystem>().MarkDirty(); }
void NavMeshObstacle::OnDisable() {
  if (auto* navigation = scene().FindSystem<NavigationSystem>()) navigation->MarkDirty();
}

void NavMeshSettings::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("agentRadius", agentRadius);
  visitor.Field("agentHeight", agentHeight);
  visitor.Field("agentMaxClimb", agentMaxClimb);
  visitor.Field("cellSize", cellSize);
  visitor.Field("cellHeight", cellHeight);
}
void NavMeshSettings::OnEnable() { scene().System<NavigationSystem>().MarkDirty(); }
void NavMeshSettings::OnDisable() {
  if (auto* navigation = scene().FindSystem<NavigationSystem>()) navigation->MarkDirty();
}

// ---- the system -------------------------------------------------------------------------------

namespace {

constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 64;
constexpr int kQueryNodes = 2048;
constexpr int kFirstCrowdCapacity = 32;
constexpr float kCrowdMaxRadius = 1.0f;
// How far across an object may stand from the mesh and still be put on it.
constexpr float kPlaceAcross = 0.5f;
// Moves of an object smaller than this are float noise, not a hand placing it.
constexpr float kMovedEpsilon = 1e-3f;
// An agent this close to the end of its path is put on it, so that a stopping distance of 0
// is reached rather than approached for ever.
constexpr float kSnapDistance = 0.02f;
// Two agents closer than this many times their radii together count as touching.
constexpr float kContactFactor = 1.5f;
// The crowd steps only its walking agents; during the step, standing ones are marked so.
constexpr unsigned char kParked = DT_CROWDAGENT_STATE_OFFMESH;
// Destinations are looked for near the target first, then anywhere in a wide box.
const float kDestinationNear[3] = {1.0f, 2.0f, 1.0f};
const float kDestinationFar[3] = {200.0f, 50.0f, 200.0f};

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

float Dist2D(glm::vec3 a, glm::vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

float PathLength(const std::vector<glm::vec3>& corners) {
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

bool Pending(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void StopCrowdAgent(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
}

struct QueryFree {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdFree {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

enum class Walk { None, Moving, Arrived };

// What the system keeps of one switched-on agent.
struct AgentRecord {
  NavMeshAgent* agent = nullptr;  // nullptr: a free slot
  int crowd = -1;                 // its index in the crowd; -1 while it is not on the mesh
  Walk walk = Walk::None;
  glm::vec3 requested{0.0f};  // the destination as it was sent
  glm::vec3 goal{0.0f};       // where on the mesh the path leads
  glm::vec3 stop{0.0f};       // where it stopped, once arrived
  glm::vec3 synced{0.0f};     // the object's position when the crowd last matched it
  glm::vec3 anchor{0.0f};     // its crowd position, for agents that do not move their object
  std::vector<glm::vec3> planned;  // the whole path as planned (the crowd knows only 4 corners)
  dtCrowdAgentParams applied{};
  // Where and on which mesh putting it on the mesh last failed: no retry until one changes.
  glm::vec3 triedAt{0.0f};
  unsigned triedOn = 0;
};

}  // namespace

struct NavigationSystem::Impl {
  explicit Impl(NavigationSystem& owner) : self(owner) {}

  NavigationSystem& self;
  NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, QueryFree> query;
  std::unique_ptr<dtCrowd, CrowdFree> crowd;
  int crowdCapacity = 0;
  std::vector<int> crowdToRecord;
  std::vector<AgentRecord> records;
  std::vector<int> freeSlots;
  dtQueryFilter filter;
  unsigned generation = 0;  // counts builds, so that off-mesh agents try again on a new mesh
  int polygons = 0;
  std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);

  // ---- bookkeeping ----

  AgentRecord* Find(const NavMeshAgent& agent) {
    const int slot = agent.crowdIndex_;
    if (slot < 0 || static_cast<std::size_t>(slot) >= records.size()) return nullptr;
    AgentRecord& r = records[static_cast<std::size_t>(slot)];
    return r.agent == &agent ? &r : nullptr;
  }

  int SlotOf(const AgentRecord& r) const { return static_cast<int>(&r - records.data()); }

  dtCrowdAgent& CrowdAgent(const AgentRecord& r) { return *crowd->getEditableAgent(r.crowd); }

  static void ClearPath(AgentRecord& r) {
    r.walk = Walk::None;
    r.planned.clear();
    NavMeshAgent& a = *r.agent;
    a.hasPath_ = false;
    a.pathPending_ = false;
    a.corners_.clear();
    a.velocity_ = glm::vec3(0.0f);
  }

  void TakeOff(AgentRecord& r) {
    if (r.crowd >= 0 && crowd) {
      crowd->removeAgent(r.crowd);
      crowdToRecord[static_cast<std::size_t>(r.crowd)] = -1;
    }
    r.crowd = -1;
    ClearPath(r);
  }

  // ---- building ----

  static NavBox BoxOf(const GameObject& object) {
    NavBox box;
    box.toWorld = object.transform().localToWorldMatrix();
    if (const auto* collider = object.GetComponent<BoxCollider>()) {
      box.center = collider->center;
      box.size = collider->size;
    }
    return box;
  }

  NavBuildInput Gather() const {
    NavBuildInput input;
    Scene& scene = self.scene_;
    for (NavMeshFloor* floor : scene.FindObjectsOfType<NavMeshFloor>())
      if (floor->enabled()) input.floors.push_back(BoxOf(floor->gameObject()));
    for (NavMeshObstacle* obstacle : scene.FindObjectsOfType<NavMeshObstacle>())
      if (obstacle->enabled()) input.obstacles.push_back(BoxOf(obstacle->gameObject()));
    for (NavMeshSettings* settings : scene.FindObjectsOfType<NavMeshSettings>()) {
      if (!settings->enabled()) continue;
      input.settings = {settings->agentRadius, settings->agentHeight, settings->agentMaxClimb,
                        settings->cellSize, settings->cellHeight};
      break;
    }
    return input;
  }

  void EnsureBuilt() {
    if (self.dirty_) Build();
  }

  void Build() {
    self.dirty_ = false;
    ++generation;
    crowd.reset();
    crowdToRecord.clear();
    query.reset();
    mesh.reset();
    polygons = 0;
    for (AgentRecord& r : records) r.crowd = -1;

    NavBuildResult built = BuildNavMesh(Gather());
    if (!built.error.empty()) Log::Write(built.error);
    mesh = std::move(built.mesh);
    polygons = built.polygons;
    if (mesh) {
      query.reset(dtAllocNavMeshQuery());
      if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        Log::Write("NavigationSystem: the mesh query could not be made");
        query.reset();
        mesh.reset();
      }
    }
    if (mesh) {
      int live = 0;
      for (const AgentRecord& r : records) live += r.agent ? 1 : 0;
      int capacity = kFirstCrowdCapacity;
      while (capacity < live) capacity *= 2;
      if (!MakeCrowd(capacity)) mesh.reset();
    }
    // Agents stay where they stand; walking ones plan their way again on the new mesh.
    for (AgentRecord& r : records) {
      if (!r.agent) continue;
      const Walk walk = r.walk;
      if (!mesh || !Place(r, r.agent->transform().position())) {
        ClearPath(r);
        continue;
      }
      if (walk == Walk::Moving && !Plan(r, r.requested)) ClearPath(r);
      if (walk == Walk::Arrived) r.stop = r.anchor;
    }
  }

  bool MakeCrowd(int capacity) {
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, kCrowdMaxRadius, mesh.get())) {
      Log::Write("NavigationSystem: the crowd could not be made");
      crowd.reset();
      return false;
    }
    // Few samples: agents only sample at all while others are near (see Params).
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    crowdCapacity = capacity;
    crowdToRecord.assign(static_cast<std::size_t>(capacity), -1);
    return true;
  }

  // A crowd twice as large, with every agent where it was, on the same path.
  bool GrowCrowd() {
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
      const dtCrowdAgent& ag = CrowdAgent(r);
      Saved s{SlotOf(r), {}, {}, {}, {}, ag.targetState == DT_CROWDAGENT_TARGET_VALID,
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
      r.crowd = crowd->addAgent(s.pos, &s.params);
      if (r.crowd < 0) {
        TakeOff(r);
        continue;
      }
      crowdToRecord[static_cast<std::size_t>(r.crowd)] = s.slot;
      dtCrowdAgent& ag = CrowdAgent(r);
      dtVcopy(ag.vel, s.vel);
      if (s.walking && !s.path.empty()) {
        ag.corridor.reset(s.path[0], s.pos);
        SetCrowdPath(ag, s.path.data(), static_cast<int>(s.path.size()), s.target, s.partial);
      }
    }
    return true;
  }

  // ---- agents on the mesh ----

  dtCrowdAgentParams Params(const AgentRecord& r, bool avoid) const {
    const NavMeshAgent& a = *r.agent;
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    // An agent that does not move its object stands still in the crowd: others steer round it.
    p.maxSpeed = a.updatePosition ? std::max(a.speed, 0.0f) : 0.0f;
    // Neighbours and walls within this range are seen: each walker's boundary and neighbour
    // search, and whether it samples velocities at all, grow with it. Five radii (1.5 m for
    // the usual 0.3) still leaves an agent time to steer at walking speeds.
    p.collisionQueryRange = p.radius * 5.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 0.0f;
    // No visibility shortcuts: paths are planned whole and pulled straight when they are set,
    // so the per-step ray casts bought little; topology repair (every half second) stays.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoid) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
  }

  void ApplyParams(AgentRecord& r) {
    const dtCrowdAgent& ag = CrowdAgent(r);
    // Velocity sampling is by far the dearest part of a step: only walkers with others near
    // (as found in the last step) pay for it.
    const bool avoid = r.walk == Walk::Moving && r.agent->updatePosition && ag.nneis > 0;
    const dtCrowdAgentParams p = Params(r, avoid);
    const dtCrowdAgentParams& q = r.applied;
    if (p.radius != q.radius || p.height != q.height || p.maxAcceleration != q.maxAcceleration ||
        p.maxSpeed != q.maxSpeed || p.updateFlags != q.updateFlags) {
      crowd->updateAgentParameters(r.crowd, &p);
      r.applied = p;
    }
  }

  // The nearest polygon to position within half a metre across and the agent's height.
  bool NearestForAgent(const AgentRecord& r, glm::vec3 position, dtPolyRef& ref, float* nearest) {
    const float height = std::max(r.agent->height, 0.1f);
    const float extents[3] = {kPlaceAcross, height, kPlaceAcross};
    ref = 0;
    query->findNearestPoly(glm::value_ptr(position), extents, &filter, &ref, nearest);
    if (!ref) return false;
    return Dist2D(V(nearest), position) <= kPlaceAcross &&
           std::fabs(nearest[1] - position.y) <= height;
  }

  // Puts an agent that is not in the crowd on the mesh where its object stands, with no path.
  bool Place(AgentRecord& r, glm::vec3 position) {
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
    r.applied = p;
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

  // Brings the crowd up to date with the object: puts an agent that is off the mesh on it (when
  // it has moved or the mesh is new), and follows an object moved since the last step.
  void Sync(AgentRecord& r) {
    if (!crowd) return;
    const glm::vec3 position = r.agent->transform().position();
    if (r.crowd < 0) {
      if (r.triedOn == generation && glm::distance(position, r.triedAt) <= kMovedEpsilon) return;
      Place(r, position);
      return;
    }
    if (glm::distance(position, r.synced) > kMovedEpsilon) Follow(r, position);
  }

  void Follow(AgentRecord& r, glm::vec3 position) {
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

  // ---- paths ----

  static void SetCrowdPath(dtCrowdAgent& ag, const dtPolyRef* path, int count, const float* end,
                           bool partial) {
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

  bool Destination(glm::vec3 target, dtPolyRef& ref, float* point) {
    ref = 0;
    query->findNearestPoly(glm::value_ptr(target), kDestinationNear, &filter, &ref, point);
    if (!ref) query->findNearestPoly(glm::value_ptr(target), kDestinationFar, &filter, &ref, point);
    return ref != 0;
  }

  void StraightPath(const float* start, const float* end, const dtPolyRef* path, int count,
                    std::vector<glm::vec3>& corners) {
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    query->findStraightPath(start, end, path, count, verts, flags, refs, &n, kMaxCorners, 0);
    corners.clear();
    for (int i = 0; i < n; ++i) corners.push_back(V(verts + 3 * i));
    if (corners.empty()) corners = {V(start), V(end)};
  }

  // Plans the way from where the agent stands in the crowd to target, at once.
  bool Plan(AgentRecord& r, glm::vec3 target) {
    dtCrowdAgent& ag = CrowdAgent(r);
    float start[3];
    dtVcopy(start, ag.npos);
    dtPolyRef startRef = ag.corridor.getFirstPoly();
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
    if (partial)
      query->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], end, end, nullptr);

    ag.corridor.reset(startRef, start);
    dtVcopy(ag.npos, start);
    SetCrowdPath(ag, polys.data(), count, end, partial);
    r.walk = Walk::Moving;
    r.requested = target;
    r.goal = V(end);
    r.anchor = V(start);
    StraightPath(start, end, polys.data(), count, r.planned);
    NavMeshAgent& a = *r.agent;
    a.corners_ = r.planned;
    a.hasPath_ = true;
    a.pathPending_ = false;
    a.destination_ = r.goal;
    if (PathLength(a.corners_) <= a.stoppingDistance) Arrive(r, false);
    return true;
  }

  // The agent has arrived: it stops. endsHere moves the end of its path to where it stands.
  void Arrive(AgentRecord& r, bool endsHere) {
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
  bool Blocked(const AgentRecord& r, const dtCrowdAgent& ag) const {
    const glm::vec3 position = V(ag.npos);
    for (int j = 0; j < ag.nneis; ++j) {
      const int index = ag.neis[j].idx;
      const int slot = crowdToRecord[static_cast<std::size_t>(index)];
      if (slot < 0) continue;
      const AgentRecord& other = records[static_cast<std::size_t>(slot)];
      const dtCrowdAgent& oag = *crowd->getAgent(index);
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
  void Advance(AgentRecord& r) {
    dtCrowdAgent& ag = CrowdAgent(r);
    NavMeshAgent& a = *r.agent;
    if (Pending(ag)) return;
    // The crowd's corners were found before it moved the agent this step; from the new
    // position the way still runs through them.
    std::vector<glm::vec3>& corners = a.corners_;
    corners.clear();
    corners.push_back(V(ag.npos));
    bool reachesEnd = false;
    for (int i = 0; i < ag.ncorners; ++i) {
      corners.push_back(V(ag.cornerVerts + 3 * i));
      if (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) reachesEnd = true;
    }
    if (ag.ncorners == 0) {
      corners.push_back(r.goal);
    } else if (!reachesEnd) {
      const glm::vec3 last = corners.back();
      std::size_t next = r.planned.size();
      for (std::size_t i = 0; i < r.planned.size(); ++i)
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
      corners = {V(ag.npos)};
      Arrive(r, false);
    } else if (remaining <= 4.0f * (ag.params.radius + kCrowdMaxRadius) && Blocked(r, ag)) {
      Arrive(r, true);
    }
  }

  static void Turn(NavMeshAgent& a, glm::vec3 velocity, float dt) {
    if (velocity.x * velocity.x + velocity.z * velocity.z < 1e-6f) return;
    Transform& t = a.transform();
    const glm::vec3 forward = t.forward();
    const float current = std::atan2(forward.x, forward.z);
    const float wanted = std::atan2(velocity.x, velocity.z);
    float turn = wanted - current;
    while (turn > glm::pi<float>()) turn -= glm::two_pi<float>();
    while (turn < -glm::pi<float>()) turn += glm::two_pi<float>();
    const float most = glm::radians(std::max(a.angularSpeed, 0.0f)) * dt;
    turn = std::clamp(turn, -most, most);
    t.rotation(glm::angleAxis(current + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
  }

  // An agent without a path stands still: the crowd leaves it out of its own step (no
  // corners, boundary, steering or move along the mesh), yet walkers still see it as a
  // neighbour, steer round it and are held off it.
  void Park(AgentRecord& r) {
    dtCrowdAgent& ag = CrowdAgent(r);
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) return;
    ag.state = kParked;
    StopCrowdAgent(ag);
    ag.nneis = 0;
  }

  void Step(float dt) {
    if (dt <= 0.0f) return;
    EnsureBuilt();
    if (!crowd) return;
    for (AgentRecord& r : records) {
      if (!r.agent) continue;
      Sync(r);
      if (r.crowd < 0) continue;
      ApplyParams(r);
      if (r.walk != Walk::Moving) Park(r);
    }
    crowd->update(dt, nullptr);
    for (AgentRecord& r : records) {
      if (!r.agent || r.crowd < 0) continue;
      NavMeshAgent& a = *r.agent;
      dtCrowdAgent& ag = CrowdAgent(r);
      if (ag.state == kParked) ag.state = DT_CROWDAGENT_STATE_WALKING;
      if (ag.state == DT_CROWDAGENT_STATE_INVALID) {
        TakeOff(r);
        continue;
      }
      if (a.updatePosition) {
        const glm::vec3 position = V(ag.npos);
        a.transform().position(position);
        r.synced = position;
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
      if (r.walk == Walk::Moving) Advance(r);
    }
  }
};

NavigationSystem::NavigationSystem(Scene& scene)
    : scene_(scene), impl_(std::make_unique<Impl>(*this)) {}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::Step(float dt) { impl_->Step(dt); }

void NavigationSystem::Rebuild() { impl_->Build(); }

bool NavigationSystem::hasMesh() {
  impl_->EnsureBuilt();
  return impl_->mesh != nullptr;
}

int NavigationSystem::polygonCount() {
  impl_->EnsureBuilt();
  return impl_->polygons;
}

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

std::vector<glm::vec3> NavigationSystem::FindPath(glm::vec3 from, glm::vec3 to) {
  impl_->EnsureBuilt();
  std::vector<glm::vec3> corners;
  if (!impl_->query) return corners;
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (!impl_->Destination(from, startRef, start) || !impl_->Destination(to, endRef, end))
    return corners;
  int count = 0;
  impl_->query->findPath(startRef, endRef, start, end, &impl_->filter, impl_->polys.data(),
                         &count, kMaxPathPolys);
  if (count == 0) return corners;
  if (impl_->polys[static_cast<std::size_t>(count - 1)] != endRef)
    impl_->query->closestPointOnPoly(impl_->polys[static_cast<std::size_t>(count - 1)], end, end,
                                     nullptr);
  impl_->StraightPath(start, end, impl_->polys.data(), count, corners);
  return corners;
}

std::vector<NavDebugLine> NavigationSystem::DebugLines() {
  impl_->EnsureBuilt();
  std::vector<NavDebugLine> lines;
  const glm::vec3 lift(0.0f, 0.02f, 0.0f);
  const glm::vec4 outer(0.1f, 0.7f, 1.0f, 1.0f), inner(0.1f, 0.7f, 1.0f, 0.35f);
  const glm::vec4 pathColour(1.0f, 0.8f, 0.1f, 1.0f);
  if (const dtNavMesh* mesh = impl_->mesh.get()) {
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
      const dtMeshTile* tile = mesh->getTile(t);
      if (!tile || !tile->header) continue;
      for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        for (int j = 0; j < poly.vertCount; ++j) {
          const unsigned short neighbour = poly.neis[j];
          // Inner edges are shared by two polygons: drawn once, from the lower index.
          if (neighbour != 0 && !(neighbour & DT_EXT_LINK) && neighbour - 1 < i) continue;
          const float* a = &tile->verts[poly.verts[j] * 3];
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

void NavigationSystem::AgentEnabled(NavMeshAgent& agent) {
  if (impl_->Find(agent)) return;
  int slot;
  if (!impl_->freeSlots.empty()) {
    slot = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
  } else {
    slot = static_cast<int>(impl_->records.size());
    impl_->records.emplace_back();
  }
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
  if (r->crowd >= 0 && impl_->crowd) {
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
  if (!impl_->NearestForAgent(*r, position, ref, nearest)) return false;
  Impl::ClearPath(*r);
  if (r->crowd < 0) {
    if (!impl_->Place(*r, V(nearest))) return false;
  } else {
    dtCrowdAgent& ag = impl_->CrowdAgent(*r);
    impl_->crowd->resetMoveTarget(r->crowd);
    ag.corridor.reset(ref, nearest);
    dtVcopy(ag.npos, nearest);
    ag.boundary.reset();
    StopCrowdAgent(ag);
  }
  agent.transform().position(V(nearest));
  r->synced = V(nearest);
  r->anchor = V(nearest);
  return true;
}

std::vector<NavDebugLine> NavigationDebugLines(Scene& scene) {
  if (auto* navigation = scene.FindSystem<NavigationSystem>()) return navigation->DebugLines();
  return {};
}

void RegisterNavigationComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<NavMeshAgent>("NavMeshAgent");
  r.Register<NavMeshFloor>("NavMeshFloor");
  r.Register<NavMeshObstacle>("NavMeshObstacle");
  r.Register<NavMeshSettings>("NavMeshSettings");
}

}  // namespace engine
