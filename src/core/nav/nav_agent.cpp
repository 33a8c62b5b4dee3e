#include "core/nav/nav_agent.h"

#include "core/nav/navigation.h"
#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"

namespace engine {

// The agent keeps no state of its own about the mesh: the scene's NavigationSystem owns it and
// writes the fields that the getters read. const_cast: the queries are const for game code, but
// may put the agent on the mesh or build the mesh on first use.

NavigationSystem& NavMeshAgent::Navigation() const {
  return navigation_ ? *navigation_ : scene().System<NavigationSystem>();
}

bool NavMeshAgent::isOnNavMesh() const {
  if (!isActiveAndEnabled()) return false;
  return Navigation().IsOnMesh(const_cast<NavMeshAgent&>(*this));
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
  if (!isActiveAndEnabled()) return false;
  return Navigation().SetDestination(*this, target);
}

float NavMeshAgent::remainingDistance() const {
  if (!hasPath_) return 0.0f;
  float length = 0.0f;
  for (std::size_t i = 1; i < corners_.size(); ++i)
    length += glm::distance(corners_[i - 1], corners_[i]);
  return length;
}

void NavMeshAgent::ResetPath() {
  if (auto* navigation = scene().FindSystem<NavigationSystem>()) navigation->ResetPath(*this);
  hasPath_ = false;
  pathPending_ = false;
  corners_.clear();
}

bool NavMeshAgent::Warp(glm::vec3 position) {
  if (!isActiveAndEnabled()) return false;
  return scene().System<NavigationSystem>().Warp(*this, position);
}

void NavMeshAgent::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("speed", speed);
  visitor.Field("angularSpeed", angularSpeed);
  visitor.Field("acceleration", acceleration);
  visitor.Field("stoppingDistance", stoppingDistance);
  visitor.Field("radius", radius);
  visitor.Field("height", height);
  visitor.Field("updatePosition", updatePosition);
  visitor.Field("updateRotation", updateRotation);
}

void NavMeshAgent::OnEnable() {
  navigation_ = &scene().System<NavigationSystem>();
  navigation_->AgentEnabled(*this);
}

void NavMeshAgent::OnDisable() {
  navigation_ = nullptr;
  if (auto* navigation = scene().FindSystem<NavigationSystem>()) navigation->AgentDisabled(*this);
}

void NavMeshAgent::OnDestroy() {
  navigation_ = nullptr;
  if (auto* navigation = scene().FindSystem<NavigationSystem>()) navigation->AgentDisabled(*this);
}

}  // namespace engine
