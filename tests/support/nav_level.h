// A bare level for navigation tests: a 20 x 20 m floor with obstacles and agents put on it, and
// the helpers the tests of walking share.
#pragma once

#include <glm/glm.hpp>

#include "core/nav/nav_agent.h"
#include "core/nav/navigation.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace test {

using engine::GameObject;
using engine::NavigationSystem;
using engine::NavMeshAgent;
using engine::Scene;

inline constexpr float kStep = 1.0f / 60.0f;

inline bool Arrived(const NavMeshAgent& agent) {
  return agent.remainingDistance() <= agent.stoppingDistance && !agent.pathPending();
}

inline float Across(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A 20 x 20 m floor whose top is at y = 0, centred on the origin.
struct Level {
  Scene scene;

  explicit Level(bool withFloor = true) {
    if (!withFloor) return;
    GameObject& floor = scene.CreateObject("Floor");
    floor.transform().localScale({20, 1, 20});
    floor.transform().position({0, -0.5f, 0});
    floor.AddComponent<engine::NavMeshFloor>();
  }

  GameObject& Obstacle(glm::vec3 position, glm::vec3 size, float yaw = 0.0f) {
    GameObject& o = scene.CreateObject("Obstacle");
    o.transform().position(position);
    o.transform().localScale(size);
    o.transform().eulerAngles({0, yaw, 0});
    o.AddComponent<engine::NavMeshObstacle>();
    return o;
  }

  NavMeshAgent& Agent(glm::vec3 position) {
    GameObject& o = scene.CreateObject("Agent");
    o.transform().position(position);
    return o.AddComponent<NavMeshAgent>();
  }

  NavigationSystem& navigation() { return scene.System<NavigationSystem>(); }

  // Frames until the agent has arrived, re-sending the destination every frame as the walk
  // does; -1 when it has not within limit.
  int WalkTo(NavMeshAgent& agent, glm::vec3 target, int limit = 1200) {
    for (int frame = 1; frame <= limit; ++frame) {
      agent.SetDestination(target);
      scene.Frame(kStep);
      if (agent.hasPath() && Arrived(agent)) return frame;
    }
    return -1;
  }
};

}  // namespace test
