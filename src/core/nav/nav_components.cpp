// The marker components of the navigation mesh (floors, obstacles, settings) and the registration
// of every navigation component.
#include "core/nav/navigation.h"

#include "core/nav/nav_agent.h"
#include "core/scene/fields.h"
#include "core/scene/registry.h"

namespace engine {

// Floors carry no fields of their own to visit: having the component on an object is what marks
// its box as floor.
void NavMeshFloor::Visit(FieldVisitor& visitor) { Component::Visit(visitor); }
void NavMeshFloor::OnEnable() { scene().System<NavigationSystem>().MarkDirty(); }
// Disabling looks the system up with FindSystem and tests for null, so a scene without a
// navigation system has nothing to mark. Enabling takes the system by reference and makes no such
// test.
void NavMeshFloor::OnDisable() {
  if (auto* navigation = scene().FindSystem<NavigationSystem>()) navigation->MarkDirty();
}

void NavMeshObstacle::Visit(FieldVisitor& visitor) { Component::Visit(visitor); }
void NavMeshObstacle::OnEnable() { scene().System<NavigationSystem>().MarkDirty(); }
void NavMeshObstacle::OnDisable() {
  if (auto* navigation = scene().FindSystem<NavigationSystem>()) navigation->MarkDirty();
}

// The quoted names are how a visitor identifies these fields, and the load check's messages use
// the same ones, so rename them together.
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

// Each string is the name its component type is registered under.
void RegisterNavigationComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<NavMeshAgent>("NavMeshAgent");
  r.Register<NavMeshFloor>("NavMeshFloor");
  r.Register<NavMeshObstacle>("NavMeshObstacle");
  r.Register<NavMeshSettings>("NavMeshSettings");
}

}  // namespace engine
