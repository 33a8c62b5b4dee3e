/*
 * Holds one process-wide list of component types and finds them by name or by C++ type. Name
 * lookups scan the list; type lookups try an address cache first and fill it from the list.
 * RunAction builds on the type lookup, so a type must be registered before its actions can run.
 */
#include "core/scene/registry.h"

#include <cassert>

#include "core/scene/animator.h"
#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/physics.h"
#include "core/scene/render_shape.h"
#include "core/scene/transform.h"
#include "core/scene/virtual_camera.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
  for (auto& existing : types_) {
    if (existing->type == type.type) return *existing;  // registering again changes nothing
    assert(existing->name != type.name && "two component types share a name");
  }
  // Each entry has its own allocation, so returned references and the pointers in byTypeInfo_
  // survive growth of the list.
  types_.push_back(std::make_unique<ComponentType>(std::move(type)));
  return *types_.back();
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

ComponentType* ComponentRegistry::Find(const std::type_info& type) { return Search(type); }

const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
  return Search(type);
}

ComponentType* ComponentRegistry::Search(const std::type_info& type) const {
  if (auto it = byTypeInfo_.find(&type); it != byTypeInfo_.end()) return it->second;
  // One type may have several type_info objects, for instance across shared libraries, so an
  // unknown address is still compared by type.
  for (const auto& t : types_)
    if (t->type == std::type_index(type)) {
      byTypeInfo_.emplace(&type, t.get());  // types are never unregistered: a find stays true
      return t.get();
    }
  // A miss is not cached, so a type registered later is still found.
  return nullptr;
}

std::string ComponentRegistry::NameOf(const std::type_info& type) const {
  if (const ComponentType* t = Find(type)) return t->name;
  if (type == typeid(GameObject)) return "GameObject";
  return type.name();
}

bool ComponentRegistry::RunAction(Component& component, std::string_view action) const {
  // typeid of a polymorphic reference gives the most derived type, so actions registered for a
  // base are not found.
  const ComponentType* type = Find(typeid(component));
  if (!type) return false;
  auto it = type->actions.find(action);
  if (it == type->actions.end()) return false;
  it->second(component);
  return true;
}

void RegisterSceneComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<Transform>("Transform");
  r.Register<BoxCollider>("BoxCollider");
  r.Register<SphereCollider>("SphereCollider");
  r.Register<CapsuleCollider>("CapsuleCollider");
  r.Register<Camera>("Camera");
  r.Register<VirtualCamera>("VirtualCamera");
  r.Register<Animator>("Animator");
  r.Register<RenderShape>("RenderShape");
}

}  // namespace engine
