/*
 * Owns an object's components and works out whether it is active from its own flag, its parent and
 * its template state. The scene is told only when that result changes.
 */
#include "core/game_object.h"

#include <algorithm>
#include <cassert>

#include "core/scene.h"
#include "core/transform.h"

namespace engine {

// The transform is stored directly instead of through Attach, so it is not passed to
// Scene::Register here; transform_ is a plain pointer into what components_ owns.
GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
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
  // A root has no parent to ask, so it stays inactive until the scene has started.
  const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : scene_->started();
  const bool now = activeSelf_ && parentActive && !isTemplate_;
  if (now == activeInHierarchy_) return;
  if (now) {
    // Set before the call, so BringToLife already sees the object as active; PutToSleep is
    // likewise entered with the flag still true.
    activeInHierarchy_ = true;
    scene_->BringToLife(*this);
  } else {
    scene_->PutToSleep(*this);
  }
}

void GameObject::RemoveComponent(Component& component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& c) { return c.get() == &component; });
  // Erasing destroys the component, so the caller's reference is dead afterwards.
  if (it != components_.end()) components_.erase(it);
}

}  // namespace engine
