#include "core/scene/game_object.h"

#include <algorithm>
#include <cassert>

#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : GameObject(scene, std::move(name), 1) {}

GameObject::GameObject(Scene& scene, std::string name, std::size_t componentCount)
    : scene_(&scene), name_(std::move(name)), creationOrder_(scene.nextCreationOrder_++) {
  components_.reserve(componentCount);
  auto transform = std::make_unique<Transform>();
  transform->owner_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  assert(component && !component->owner_);
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  scene_->Register(ref);
  return ref;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_->parent();
  const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : scene_->started();
  const bool now = activeSelf_ && parentActive && !isTemplate_;
  if (now == activeInHierarchy_) return;
  // The whole subtree changes state first, so that an Awake or OnEnable sees its children
  // (and an OnDisable its parents) as they now are; then the components hear of it.
  // The scene by a local: waking the objects may destroy and free this one.
  Scene& scene = *scene_;
  std::vector<GameObject*> changed = scene.TakeObjectList();
  CollectChanged(now, changed);
  if (now)
    scene.BringToLife(changed);
  else
    scene.PutToSleep(changed);
  scene.ReturnObjectList(std::move(changed));
}

void GameObject::CollectChanged(bool active, std::vector<GameObject*>& changed) {
  if (activeInHierarchy_ == active) return;
  if (active && (!activeSelf_ || isTemplate_)) return;
  activeInHierarchy_ = active;
  changed.push_back(this);
  for (Transform* child : transform_->children())
    child->gameObject().CollectChanged(active, changed);
}

void GameObject::RemoveComponent(Component& component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& c) { return c.get() == &component; });
  if (it != components_.end()) components_.erase(it);
}

}  // namespace engine
