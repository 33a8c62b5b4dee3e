// The component registry: every component type that scene files may name, with its factory and
// its public actions (methods without arguments that buttons and scene events call by name).
//
// Registration is explicit: RegisterCoreComponents() (core/core_components.h) for the engine's own
// types, and the game's registration function for its types, called once at start-up (and by tests
// that load files).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/scene/component.h"

namespace engine {

struct ComponentType {
  std::string name;
  std::type_index type;
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::map<std::string, std::function<void(Component&)>, std::less<>> actions;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();

  // Registers T under name. T must be default-constructible and copy-constructible (the copy
  // is what Instantiate makes). Registering a name twice is a programmer error.
  template <class T>
  ComponentType& Register(std::string name) {
    return Add(ComponentType{
        std::move(name),
        std::type_index(typeid(T)),
        [] {
          auto made = std::make_unique<T>();
          if constexpr (std::is_base_of_v<Behaviour, T>) Behaviour::NoteUpdateOf(*made);
          return made;
        },
        [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); },
        {}});
  }
  template <class T>
  void Action(const std::string& name, void (T::*method)()) {
    Find(typeid(T))->actions[name] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
  }

  const ComponentType* Find(std::string_view name) const;
  ComponentType* Find(const std::type_info& type);
  const ComponentType* Find(const std::type_info& type) const;
  // The registered name of a type, or the compiler's name when it is not registered.
  std::string NameOf(const std::type_info& type) const;
  // Runs a named action of component; false when the type has no such action.
  bool RunAction(Component& component, std::string_view action) const;

 private:
  ComponentType& Add(ComponentType type);
  ComponentType* Search(const std::type_info& type) const;
  std::vector<std::unique_ptr<ComponentType>> types_;
  // Types found by their type_info, kept by its address: Instantiate looks up every component
  // it copies, and comparing type_infos one by one compares their names.
  mutable std::unordered_map<const std::type_info*, ComponentType*> byTypeInfo_;
};

// Registers the components of objects and scenes (Transform, colliders, cameras, shapes, ...).
void RegisterSceneComponents();

}  // namespace engine
