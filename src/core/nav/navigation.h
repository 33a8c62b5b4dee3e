// Navigation: the scene's walkable mesh and the system that moves its agents.
//
// The mesh is built with Recast from the active, enabled NavMeshFloor and NavMeshObstacle
// components of the scene, with the first active NavMeshSettings (defaults when there is none).
// A floor or obstacle is a box: its BoxCollider's box when the object has one, else the unit
// cube scaled, turned and placed by the object's transform. The top faces of floors are walkable;
// obstacles carve their footprint out of the floor (agents keep agentRadius away from them).
//
// The mesh is built lazily: at the first navigation step or agent query after a floor, obstacle
// or settings component was switched on or off (or on Rebuild()). Moving a floor or obstacle
// without switching it is not noticed: call Rebuild(). A scene without any walkable floor has no
// mesh, and none of its agents is ever on it. The mesh is made of tiles: when only obstacles
// were switched since the last build, just the tiles near them are built again (a table bought
// costs a few of them, not the whole mesh); agents elsewhere keep their place, those on the
// rebuilt tiles are put down again where they stand, and every walker plans its way again.
//
// Agents (NavMeshAgent, nav_agent.h) move in the frame's navigation phase, after every Update:
//   1. each agent that is switched on but not on the mesh is put on it where its object stands,
//      if that is close enough (within half a metre across and the agent's height up or down
//      from the nearest polygon); an agent whose object was moved since the last step, by hand
//      or because it does not move its object (updatePosition off), is put where the object is;
//   2. the crowd steps: agents follow their paths at their speed and acceleration, slowing down
//      near the end, and steer round one another; an agent without a path (never sent, reset,
//      or arrived) stands firm: walkers steer round it and are held off it, but do not shove it
//      (a walker whose way runs into one or two agents standing still bends its way round them
//      where the mesh lets it);
//   3. agents that move their object write its position, and those that turn it face their way
//      at angularSpeed;
//   4. an agent whose remaining distance is within its stopping distance has arrived: it stops
//      and stays stopped (its remaining distance is kept) until it gets another destination.
//      An agent that runs into another one standing on its destination (or stopped on its way
//      to the same destination) arrives where it stands: its path ends there.
//      A walker that makes no headway for three seconds (its remaining path shrinks by less
//      than 0.1 m: others stand in its way, or hold it against a wall) does not stop there, a
//      walk's length short of its goal: it walks its own path through them for the next metre
//      and a half, then the crowd steers it again, so that every walk reaches its end.
//
// SetDestination plans the whole path at once, so pathPending() is false after it returns and
// remainingDistance() is already the length of the new path. Sending the destination that an
// agent already has costs nothing (no new plan), unless the agent, stopped there, has been
// pushed or placed away from where it stopped by more than its radius and stopping distance.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/scene/component.h"
#include "core/scene/scene.h"

namespace engine {

class NavMeshAgent;

// Marks a walkable floor box.
class NavMeshFloor final : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Marks an obstacle box that agents walk round.
class NavMeshObstacle final : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// How the scene's mesh is built, in world units.
class NavMeshSettings final : public Component {
 public:
  float agentRadius = 0.3f;    // clearance kept from obstacles and floor edges
  float agentHeight = 1.8f;    // headroom needed to stand
  float agentMaxClimb = 0.4f;  // highest step walked up
  float cellSize = 0.1f;       // horizontal cell of the voxel grid
  float cellHeight = 0.05f;    // vertical cell of the voxel grid
  void Visit(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// One line of the debug overlay, in world space.
struct NavDebugLine {
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  glm::vec4 colour{1.0f};
};

class NavigationSystem final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Navigation;
  explicit NavigationSystem(Scene& scene);
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  void Step(float dt) override;

  // Builds the mesh again now from the scene's floors and obstacles. Agents stay where they
  // stand and walking agents plan their paths again.
  void Rebuild();
  // Called by floors, obstacles and settings when they are switched on or off.
  void MarkDirty() { dirty_ = true; }

  // Standing agents that no walker can see are left out of the crowd's step (on by default);
  // off, the crowd steps every agent. Walkers move exactly alike either way: only the cost
  // differs.
  void LeaveOutUnseenAgents(bool on);

  // Walker steps since the scene started: those the crowd steered round others and those that
  // walked on their own. Benchmarks divide the crowd's cost by the first.
  struct WalkerSteps {
    std::int64_t steered = 0;
    std::int64_t alone = 0;
  };
  WalkerSteps walkerSteps() const;

  bool hasMesh();
  int polygonCount();
  // The nearest point of the mesh within halfExtents of position.
  std::optional<glm::vec3> SamplePosition(glm::vec3 position, glm::vec3 halfExtents);
  // The corners of the shortest path from one point to another (both taken to the nearest point
  // of the mesh); empty when either is not near the mesh.
  std::vector<glm::vec3> FindPath(glm::vec3 from, glm::vec3 to);

  // The mesh's polygon edges (outer edges brighter) and each agent's remaining path.
  std::vector<NavDebugLine> DebugLines();

  // Used by NavMeshAgent.
  void AgentEnabled(NavMeshAgent& agent);
  void AgentDisabled(NavMeshAgent& agent);
  bool IsOnMesh(NavMeshAgent& agent);
  bool SetDestination(NavMeshAgent& agent, glm::vec3 target);
  void ResetPath(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, glm::vec3 position);

 private:
  struct Impl;
  Scene& scene_;
  bool dirty_ = true;
  std::unique_ptr<Impl> impl_;
};

// The debug lines of the current scene's navigation (none when it has no navigation system).
std::vector<NavDebugLine> NavigationDebugLines(Scene& scene);

// Registers the navigation components with the component registry.
void RegisterNavigationComponents();

// What is wrong with the navigation content of a loaded scene, before it starts: a floor or
// obstacle whose size, scale or position is not finite, not positive or out of bounds, settings
// out of their ranges, or floors that give no walkable area. Empty when all is well; object is
// then the one at fault (nullptr for the scene as a whole).
std::string NavigationProblem(const Scene& scene, const GameObject*& object);

}  // namespace engine
