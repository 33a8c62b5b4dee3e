// GameObject: a named node of the scene with a transform and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/component.h"
#include "core/scene/object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
 public:
  // Objects are made by a Scene (CreateObject, Instantiate) and owned by it.
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }
  const std::string& tag() const { return tag_; }
  void tag(std::string value) { tag_ = std::move(value); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void layer(int value) { layer_ = value; }

  // Own flag, and whether this object and all its parents are active (templates never are).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  // Template objects are copied with Instantiate; they never run and are never found.
  bool isTemplate() const { return isTemplate_; }

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }

  // Adds a component of type T, constructed with args. In a live scene and on an active object,
  // its Awake and OnEnable run before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<Behaviour, T>) Behaviour::NoteUpdateOf(*component);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  // Adds a component made elsewhere (the registry's factory, Instantiate).
  Component& Attach(std::unique_ptr<Component> component);

  // The first component of type T (or derived from it), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // On this object or its descendants, depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  // On this object or its nearest ancestor that has one.
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  // With room for componentCount components (its Transform included), for a copy whose count
  // is known.
  GameObject(Scene& scene, std::string name, std::size_t componentCount);
  void RefreshActiveInHierarchy();  // after a change of flag or parent, for this subtree
  void CollectChanged(bool active, std::vector<GameObject*>& changed);
  void RemoveComponent(Component& component);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when the scene brings the object to life
  bool isTemplate_ = false;
  bool destroyQueued_ = false;
  bool disposed_ = false;  // destroyed; freed at the next FreeDisposed
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  // Its place among the scene's objects, which are kept in the order they were made.
  std::uint64_t creationOrder_;
};

}  // namespace engine

#include "core/scene/transform.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

// Shows or hides an object that may be gone: a reference that reads as none does nothing.
inline void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}
// Whether an object that may be gone is there and shown, its parents included.
inline bool Shown(const Ref<GameObject>& object) {
  const GameObject* o = object.Get();
  return o && o->activeInHierarchy();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children()) {
    GameObject& go = child->gameObject();
    if (!includeInactive && !go.activeSelf()) continue;
    if (auto* t = go.GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (auto* found = t->gameObject().GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> result;
  if (!includeInactive && !activeSelf_) return result;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
  for (Transform* child : transform_->children()) {
    auto sub = child->gameObject().GetComponentsInChildren<T>(includeInactive);
    result.insert(result.end(), sub.begin(), sub.end());
  }
  return result;
}

}  // namespace engine
