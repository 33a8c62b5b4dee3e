// The navigation agent: a component that walks its object over the scene's navigation mesh.
//
// The mesh is built from the scene's NavMeshFloor and NavMeshObstacle components when the scene
// starts (see navigation.h). Agents move in the frame's navigation phase.
//
// An agent is on the mesh while it is enabled, its object active, and its object stands on
// (or close enough above) the mesh. SetDestination plans a path from where the object stands;
// a destination off the mesh is clamped to the nearest reachable point. While updatePosition
// and updateRotation are off, the agent neither moves nor turns its object, so the object may
// be placed by hand; the agent then goes on from where the object stands.
// It has arrived when hasPath(), remainingDistance() <= stoppingDistance and !pathPending().
// Without a path (none sent, reset, or none could be planned) it has not arrived anywhere.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/scene/component.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent final : public Component {
 public:
  NavMeshAgent() = default;
  // A copy takes the settings only: it has no path and is not in any crowd yet.
  NavMeshAgent(const NavMeshAgent& other)
      : Component(other),
        speed(other.speed),
        angularSpeed(other.angularSpeed),
        acceleration(other.acceleration),
        stoppingDistance(other.stoppingDistance),
        radius(other.radius),
        height(other.height),
        updatePosition(other.updatePosition),
        updateRotation(other.updateRotation) {}

  float speed = 3.5f;           // world units per second
  float angularSpeed = 720.0f;  // degrees per second of turning
  float acceleration = 8.0f;    // world units per second squared
  float stoppingDistance = 0.1f;
  float radius = 0.3f;
  float height = 1.8f;
  bool updatePosition = true;  // the agent moves its object
  bool updateRotation = true;  // the agent turns its object to face its way

  bool isOnNavMesh() const;
  // Plans a path to target; false (and nothing changes) when the agent is not on the mesh.
  bool SetDestination(glm::vec3 target);
  glm::vec3 destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return pathPending_; }
  // Along the remaining path; 0 with no path.
  float remainingDistance() const;
  // remainingDistance() <= distance, with the same sum, but stops adding once it is past:
  // partial sums of lengths never shrink, so the answer is the same bit for bit.
  bool remainingDistanceAtMost(float distance) const {
    if (!hasPath_) return 0.0f <= distance;
    float length = 0.0f;
    for (std::size_t i = 1; i < corners_.size(); ++i) {
      length += glm::distance(corners_[i - 1], corners_[i]);
      if (length > distance) return false;
    }
    return length <= distance;
  }
  glm::vec3 velocity() const { return velocity_; }
  // The corners of the current path, from the agent's position to the destination.
  const std::vector<glm::vec3>& path() const { return corners_; }
  void ResetPath();
  // Puts the agent at position (snapped onto the mesh) with no path.
  bool Warp(glm::vec3 position);

  void Visit(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavigationSystem;
  glm::vec3 destination_{0.0f};
  glm::vec3 velocity_{0.0f};
  bool hasPath_ = false;
  bool pathPending_ = false;
  std::vector<glm::vec3> corners_;
  int crowdIndex_ = -1;  // the navigation system's own bookkeeping
  // The scene's navigation system, kept from OnEnable to OnDisable: a walk asks it every frame.
  // The scene's systems outlive its objects, so it is never left dangling.
  NavigationSystem* navigation_ = nullptr;
  NavigationSystem& Navigation() const;
};

}  // namespace engine
