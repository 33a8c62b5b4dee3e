// The navigation system's state, shared by the files that each do one part of its work: the
// scene's mesh and crowd (nav_scene_mesh.cpp), rebuilding only the tiles near switched
// obstacles (nav_tile_rebuild.cpp), putting agents on the mesh and following objects moved by
// hand (nav_placement.cpp), planning paths (nav_paths.cpp, nav_sight.cpp), the crowd's step
// (nav_crowd_step.cpp) and the debug lines (nav_debug_lines.cpp). The bookkeeping that every
// query and step runs is inline here.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>

#include "core/nav/nav_agent.h"
#include "core/nav/nav_build.h"
#include "core/nav/nav_destination_memo.h"
#include "core/nav/nav_near_grid.h"
#include "core/nav/navigation.h"
#include "core/scene/transform.h"

namespace engine::nav {

constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 64;
constexpr int kQueryNodes = 2048;
constexpr int kFirstCrowdCapacity = 32;
constexpr float kCrowdMaxRadius = 1.0f;
// How far across an object may stand from the mesh and still be put on it.
constexpr float kPlaceAcross = 0.5f;
// How far an agent whose ground a rebuild took away steps out to the nearest walkable point.
constexpr float kStepOutReach = 3.0f;
// Moves of an object smaller than this are float noise, not a hand placing it.
constexpr float kMovedEpsilon = 1e-3f;
// An agent this close to the end of its path is put on it, so that a stopping distance of 0
// is reached rather than approached for ever.
constexpr float kSnapDistance = 0.02f;
// A walker whose remaining path has not shrunk by kProgress within kGiveUpAfter seconds cannot
// get on by steering (others stand in its way, or hold it against a wall): it walks its own
// path, through them, for the next kPushThrough metres, then the crowd steers it again.
constexpr float kProgress = 0.1f;
constexpr float kGiveUpAfter = 3.0f;
constexpr float kPushThrough = 1.5f;
// Two agents closer than this many times their radii together count as touching.
constexpr float kContactFactor = 1.5f;
// A walker with nobody nearer than its crowd's query range plus this margin walks its straight
// path on its own, outside the crowd's steering (see nav_solo_walk.cpp).
constexpr float kAloneMargin = 0.05f;
// How far ahead two courses are followed to see whether they meet: 0.3 s is 0.75 m at walking
// pace (1.5 m for two walkers meeting head-on), so the crowd has the walker in its steering for
// a few steps before anyone comes close, and walkers whose courses only pass far apart are not
// steered at all.
constexpr float kAloneHorizon = 0.3f;
// The crowd steps only its walking agents; during the step, standing ones are marked so.
constexpr unsigned char kParked = DT_CROWDAGENT_STATE_OFFMESH;
// Destinations are looked for near the target first, then anywhere in a wide box.
inline constexpr float kDestinationNear[3] = {1.0f, 2.0f, 1.0f};
inline constexpr float kDestinationFar[3] = {200.0f, 50.0f, 200.0f};

inline glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

// The widest distance at which a walker looks for others this step.
inline float AloneRange(const dtCrowdAgentParams& params, float speed, float dt) {
  return params.collisionQueryRange + kAloneMargin + 2.0f * speed * dt;
}

// Whether other's course comes within reach of a walker's (at at, on velocity, of the given
// radius) within kAloneHorizon.
inline bool OnCourse(const NearGrid::Item& other, glm::vec2 at, glm::vec2 velocity, float radius) {
  const glm::vec2 d = other.at - at;
  const glm::vec2 w = other.velocity - velocity;
  const float w2 = glm::dot(w, w);
  const float t = w2 > 1e-8f ? std::clamp(-glm::dot(d, w) / w2, 0.0f, kAloneHorizon) : 0.0f;
  const glm::vec2 closest = d + w * t;
  const float reach = radius + other.radius + kAloneMargin;
  return glm::dot(closest, closest) < reach * reach;
}

inline float Dist2D(glm::vec3 a, glm::vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

inline float PathLength(const std::vector<glm::vec3>& corners) {
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

inline bool Pending(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

inline void StopCrowdAgent(dtCrowdAgent& ag) {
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

// The cells from (x0, z0) to (x1, z1) of a grid.
struct CellSpan {
  int x0, z0, x1, z1;
};

// What the system keeps of one switched-on agent.
struct AgentRecord {
  NavMeshAgent* agent = nullptr;  // nullptr: a free slot
  int crowd = -1;                 // its index in the crowd; -1 while it is not on the mesh
  Walk walk = Walk::None;
  glm::vec3 requested{0.0f};       // the destination as it was sent
  glm::vec3 goal{0.0f};            // where on the mesh the path leads
  glm::vec3 stop{0.0f};            // where it stopped, once arrived
  glm::vec3 synced{0.0f};          // the object's position when the crowd last matched it
  glm::vec3 anchor{0.0f};          // its crowd position, for agents that do not move their object
  std::vector<glm::vec3> planned;  // the whole path as planned (the crowd knows only 4 corners)
  // The polygons of the whole way as planned, and for each planned corner the index among them
  // of the polygon entered at it. The crowd's corridor is cut short a little way past a planned
  // corner ahead of the walker, or sooner on a long leg (see nav_corridor_cut.cpp): while cut
  // is set, the corridor ends on the leg from planned corner cutAt, at cutPoint, in the way's
  // polygon cutEnd; cutShort when it ends short of that rule, on a long leg.
  std::vector<dtPolyRef> way;
  std::vector<int> cornerAt;
  bool cut = false;
  bool cutShort = false;
  std::size_t cutAt = 0;
  glm::vec3 cutPoint{0.0f};
  int cutEnd = 0;
  float closest = 0.0f;  // the shortest remaining distance of this walk so far
  float stalled = 0.0f;  // seconds since the remaining distance last shrank
  // Pushing through those that held it up: it walks alone until its remaining distance is
  // below pushedTo.
  bool pushing = false;
  float pushedTo = 0.0f;
  dtCrowdAgentParams applied{};
  // The agent's settings that applied was last made from, so that a step tells at a glance
  // that nothing changed (a NaN radius: not known, applied is made again).
  struct Settings {
    float radius, height, acceleration, speed;
    bool updatePosition, avoid;
    bool operator==(const Settings&) const = default;
  };
  Settings appliedFrom{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, false, false};
  // Walking alone: its route from where it set out alone, the corner it walks to next, the
  // length of the route beyond that corner, and its pace. While alone, the crowd's corridor
  // is brought along only at corners (see Settle).
  bool alone = false;
  std::vector<glm::vec3> route;
  std::size_t leg = 0;
  float beyond = 0.0f;
  float pace = 0.0f;
  // The agent standing in its way that a bend of its leg goes round, and how long a walker the
  // crowd steers waits before it tries such a bend again (see nav_detour.cpp).
  NearGrid::Item inWay{};
  float bendWait = 0.0f;
  // Where and on which mesh putting it on the mesh last failed: no retry until one changes.
  glm::vec3 triedAt{0.0f};
  unsigned triedOn = 0;
};

}  // namespace engine::nav

namespace engine {

struct NavigationSystem::Impl {
  using AgentRecord = nav::AgentRecord;
  using Walk = nav::Walk;

  explicit Impl(NavigationSystem& owner) : self(owner) {}

  NavigationSystem& self;
  NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, nav::QueryFree> query;
  std::unique_ptr<dtCrowd, nav::CrowdFree> crowd;
  int crowdCapacity = 0;
  std::vector<int> crowdToRecord;
  std::vector<dtCrowdAgent*> crowdAgents;  // the crowd's agent of each index
  std::vector<AgentRecord> records;
  std::vector<int> freeSlots;
  dtQueryFilter filter;
  unsigned generation = 0;  // counts builds, so that off-mesh agents try again on a new mesh
  int polygons = 0;
  nav::NearGrid near;
  std::vector<nav::NearGrid::Item> nearItems;
  std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(nav::kMaxPathPolys);
  std::vector<dtPolyRef> cornerRefs;
  nav::DestinationMemo destinations;

  // Bookkeeping --------------------------------------------------------------------------------

  AgentRecord* Find(const NavMeshAgent& agent) {
    const int slot = agent.crowdIndex_;
    if (slot < 0 || static_cast<std::size_t>(slot) >= records.size()) return nullptr;
    AgentRecord& r = records[static_cast<std::size_t>(slot)];
    return r.agent == &agent ? &r : nullptr;
  }

  int SlotOf(const AgentRecord& r) const { return static_cast<int>(&r - records.data()); }

  // The crowd's agents by index, looked up once when the crowd is made: the crowd's own lookup
  // is a call into its library, and the step makes several for every agent.
  dtCrowdAgent& CrowdAgent(const AgentRecord& r) const {
    return *crowdAgents[static_cast<std::size_t>(r.crowd)];
  }

  static void ClearPath(AgentRecord& r) {
    r.walk = Walk::None;
    r.alone = false;
    r.pushing = false;
    r.planned.clear();
    r.way.clear();
    r.cornerAt.clear();
    r.cut = false;
    NavMeshAgent& a = *r.agent;
    a.hasPath_ = false;
    a.pathPending_ = false;
    a.corners_.clear();
    a.velocity_ = glm::vec3(0.0f);
  }

  void EnsureBuilt() {
    if (self.dirty_) Update();
  }

  // Brings the crowd up to date with the object: puts an agent that is off the mesh on it (when
  // it has moved or the mesh is new), and follows an object moved since the last step.
  void Sync(AgentRecord& r) {
    if (!crowd) return;
    const glm::vec3 position = r.agent->transform().position();
    if (r.crowd < 0) {
      if (r.triedOn == generation && glm::distance(position, r.triedAt) <= nav::kMovedEpsilon)
        return;
      Place(r, position);
      return;
    }
    if (glm::distance(position, r.synced) > nav::kMovedEpsilon) Follow(r, position);
  }

  // The scene's mesh and crowd (nav_scene_mesh.cpp) --------------------------------------------

  static NavBox BoxOf(const GameObject& object);
  NavBuildInput Gather() const;
  void Build();
  void BuildFrom(NavBuildInput input);
  bool MakeCrowd(int capacity);
  bool GrowCrowd();

  // Rebuilding only the tiles near obstacles switched on or off (nav_tile_rebuild.cpp) ---------

  NavBuildInput builtFrom;  // what the mesh was last built from
  NavTileLayout layout;
  NavGroundPtr ground;
  void Update();
  bool RebuildTiles(const NavBuildInput& input, const std::vector<NavBox>& changed);
  void Resettle();

  // Agents on the mesh (nav_placement.cpp) -----------------------------------------------------

  void TakeOff(AgentRecord& r);
  bool NearestForAgent(const AgentRecord& r, glm::vec3 position, dtPolyRef& ref, float* nearest);
  bool Place(AgentRecord& r, glm::vec3 position);
  // Place where its object stands, for an agent that stood on the mesh until a rebuild; if an
  // obstacle now stands there, it steps out to the nearest walkable point, its object with it.
  bool PlaceOrStepOut(AgentRecord& r);
  void Follow(AgentRecord& r, glm::vec3 position);

  // Paths (nav_paths.cpp) ----------------------------------------------------------------------

  static void SetCrowdPath(dtCrowdAgent& ag, const dtPolyRef* path, int count, const float* end,
                           bool partial);
  bool Destination(glm::vec3 target, dtPolyRef& ref, float* point);
  void StraightPath(const float* start, const float* end, const dtPolyRef* path, int count,
                    std::vector<glm::vec3>& corners, std::vector<dtPolyRef>* refs = nullptr);
  bool Plan(AgentRecord& r, glm::vec3 target);
  // The straight line's polygons when end is in sight of start, else path as it was
  // (nav_sight.cpp); returns the polygon count.
  int SightCorridor(dtPolyRef startRef, const float* start, const float* end, dtPolyRef* path,
                    int count);

  // The crowd's step (nav_crowd_step.cpp) ------------------------------------------------------

  // The crowd's parameters of an agent, from its settings; avoid turns on velocity sampling.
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

  void Step(float dt);
  NavigationSystem::WalkerSteps walkerSteps;
  void Arrive(AgentRecord& r, bool endsHere);
  // Only the step calls these, once an agent each: inline, so that they compile into it as they
  // did when they were private to one file (the calls cost some 30 instructions an agent a step).
  inline void ApplyParams(AgentRecord& r);
  inline bool Blocked(const AgentRecord& r, const dtCrowdAgent& ag) const;
  inline void Advance(AgentRecord& r, float dt);
  inline bool Stalled(AgentRecord& r, float remaining, float dt);
  static inline void Turn(NavMeshAgent& a, glm::vec3 velocity, float dt);
  inline void Park(AgentRecord& r);

  // Standing agents that no walker sees, left out of the crowd's step (nav_unseen.cpp) ---------

  bool leaveOutUnseen = true;
  std::vector<nav::CellSpan> looks;     // the grid cells of each walker's neighbour query
  std::vector<unsigned char> lookedAt;  // whether any query looks at a cell, over all they span
  std::vector<dtCrowdAgent*> leftOut;   // the agents left out of this step
  void LeaveOutUnseen();
  void MarkLookedAt(const nav::CellSpan& all);
  void BringBackUnseen();

  // The crowd's corridor cut short ahead of a walker (nav_corridor_cut.cpp) -------------------

  // Remembers the whole way of a path just planned (path: its polygons, refs: the polygon
  // entered at each planned corner).
  static void KeepWay(AgentRecord& r, const dtPolyRef* path, int count,
                      const std::vector<dtPolyRef>& refs);
  // Before the crowd's step, for a walker it steers: cuts its corridor short, or makes it longer
  // when the walker nears the cut.
  void CutCorridor(AgentRecord& r, float dt);
  // The corridor along the whole way again, for anything that needs the way to the goal.
  void WholeCorridor(AgentRecord& r);
  bool CutShort(AgentRecord& r, dtCrowdAgent& ag, int first, int joined, std::size_t walkerLeg,
                std::size_t cornerLeg);
  int WayPolygonAt(const AgentRecord& r, std::size_t leg, int from, glm::vec3 point) const;
  bool CutCorridorAt(AgentRecord& r, dtCrowdAgent& ag, int first, int joined, std::size_t corner,
                     float reach);
  bool SetCut(AgentRecord& r, dtCrowdAgent& ag, int first, int joined, int stop, glm::vec3 target);

  // Walkers with nobody near (nav_solo_walk.cpp) ------------------------------------------------

  void FillNearGrid(float dt);
  bool CanWalkAlone(const AgentRecord& r, float dt) const;
  glm::vec2 Heading(const AgentRecord& r, glm::vec2 at) const;
  void SetOutAlone(AgentRecord& r);
  // Round one agent standing in the way of a walker alone (nav_detour.cpp): true when its leg
  // now bends round it and it walks on alone.
  bool DetourAroundStanding(AgentRecord& r, float dt);
  // Whether only agents standing still are in the walker's way, one or two (r.inWay: the one,
  // or a circle round both).
  bool StandingInWay(AgentRecord& r, float dt);
  bool BendRound(AgentRecord& r, float dt);
  // Whether the straight line from from to to runs on the mesh, from polygon ref on; ref
  // becomes the polygon of to.
  bool Walkable(dtPolyRef& ref, glm::vec3 from, glm::vec3 to);
  void WalkAlone(AgentRecord& r, float dt);
  void AdvanceAlone(AgentRecord& r);
  // Brings the crowd's corridor to where an agent walking alone stands and hands it back to the
  // crowd; anything that reads or resets the corridor calls it first.
  void Settle(AgentRecord& r);
};

}  // namespace engine
