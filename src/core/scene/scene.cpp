#include "core/scene/scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <functional>
#include <limits>

#include "core/scene/fields.h"
#include "core/scene/log.h"
#include "core/scene/registry.h"
#include "core/scene/transform.h"

namespace engine {

Scene* Scene::current_ = nullptr;

namespace {
std::vector<std::function<void(Scene&)>>& SceneSetups() {
  static std::vector<std::function<void(Scene&)>> setups;
  return setups;
}
}  // namespace

void AddSceneSetup(std::function<void(Scene&)> setup) { SceneSetups().push_back(std::move(setup)); }

std::size_t detail::NewSystemTypeId() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

Scene::Scene(std::string name, std::uint32_t seed) : name_(std::move(name)), random_(seed) {
  current_ = this;
}

Scene::~Scene() {
  // Objects go first: their OnDisable and OnDestroy may still talk to the scene's systems.
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (!o->transform().parent()) roots.push_back(o.get());
  for (GameObject* root : roots)
    if (!root->disposed_) DisposeOf(*root);
  DestroyQueued();  // what their OnDestroy asked for
  FreeDisposed();
  objects_.clear();
  routines_.clear();
  // A system that looks for another while it goes finds none rather than one already gone.
  steps_.clear();
  systemsByType_.clear();
  systems_.clear();
  if (current_ == this) current_ = nullptr;
}

void Scene::UseDevice(Device* device) {
  if (!device && device_ != &ownDevice_)
    ownDevice_.SetScreenSize(device_->screenWidth(), device_->screenHeight());
  device_ = device ? device : &ownDevice_;
  CheckScreenSize();
}

void Scene::CheckScreenSize() {
  if (device_->screenWidth() == seenWidth_ && device_->screenHeight() == seenHeight_) return;
  seenWidth_ = device_->screenWidth();
  seenHeight_ = device_->screenHeight();
  screenSizeWake_.WakeAll();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent) {
    object.isTemplate_ = parent->gameObject().isTemplate_;
    object.transform().SetParent(parent, false);
  } else {
    object.RefreshActiveInHierarchy();
  }
  return object;
}

GameObject& Scene::CreateTemplate(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  objects_.back()->isTemplate_ = true;
  return *objects_.back();
}

// ---- life cycle -------------------------------------------------------------------------------

void Scene::Register(Component& component) {
  if (Behaviour* behaviour = component.AsBehaviour(); behaviour && !behaviour->noUpdate_)
    ListBehaviour(*behaviour);
  if (component.owner_->activeInHierarchy_) Awaken(component);
}

void Scene::Awaken(Component& component) {
  if (component.awoken_) return;
  component.awoken_ = true;
  component.Awake();
  if (component.enabled_ && component.owner_->activeInHierarchy_) EnableComponent(component);
}

void Scene::EnableComponent(Component& component) {
  if (component.enabledCalled_) return;
  component.enabledCalled_ = true;
  // Running from before its OnEnable, so that an OnEnable that disables it again leaves it out.
  Behaviour* behaviour = component.AsBehaviour();
  if (behaviour) behaviour->asleep_ = false;
  if (behaviour && behaviour->listed_) StartRunning(*behaviour);
  component.OnEnable();
  if (behaviour) QueueStart(*behaviour);
}

void Scene::DisableComponent(Component& component) {
  if (!component.enabledCalled_) return;
  component.enabledCalled_ = false;
  if (Behaviour* behaviour = component.AsBehaviour()) StopRunning(*behaviour);
  component.OnDisable();
}

void Scene::ListBehaviour(Behaviour& behaviour) {
  behaviour.listed_ = true;
  behaviour.updateOrder_ = nextUpdateOrder_++;
  if (behaviour.enabledCalled_) StartRunning(behaviour);
}

void Scene::UnlistBehaviour(Behaviour& behaviour) {
  if (!behaviour.listed_) return;
  behaviour.listed_ = false;
  StopRunning(behaviour);
}

std::vector<Behaviour*>::iterator Scene::RunningPlace(const Behaviour& behaviour) {
  return std::lower_bound(
      running_.begin(), running_.end(), behaviour.updateOrder_,
      [](const Behaviour* b, std::uint64_t order) { return b->updateOrder_ < order; });
}

// A behaviour that joins before the entry the Update loop visits next waits for the next frame;
// one that joins after it is visited in this frame, as it would be in the full list.
void Scene::StartRunning(Behaviour& behaviour) {
  if (behaviour.running_) return;
  behaviour.running_ = true;
  const auto at = RunningPlace(behaviour);
  if (static_cast<std::size_t>(at - running_.begin()) < nextRunning_) ++nextRunning_;
  running_.insert(at, &behaviour);
}

void Scene::StopRunning(Behaviour& behaviour) {
  if (!behaviour.running_) return;
  behaviour.running_ = false;
  const auto at = RunningPlace(behaviour);
  assert(at != running_.end() && *at == &behaviour);
  if (static_cast<std::size_t>(at - running_.begin()) < nextRunning_) --nextRunning_;
  running_.erase(at);
}

void Scene::QueueStart(Behaviour& behaviour) {
  if (behaviour.started_ || behaviour.startQueued_) return;
  behaviour.startQueued_ = true;
  startQueue_.emplace_back(&behaviour);
}

std::vector<GameObject*> Scene::TakeObjectList() {
  if (spareObjectLists_.empty()) return {};
  std::vector<GameObject*> list = std::move(spareObjectLists_.back());
  spareObjectLists_.pop_back();
  return list;
}

void Scene::ReturnObjectList(std::vector<GameObject*> list) {
  list.clear();
  spareObjectLists_.push_back(std::move(list));
}

void Scene::BringToLife(const std::vector<GameObject*>& objects) {
  {
    ScopedCount busy(
        busy_);  // an Awake that destroys objects must not free what is still being woken
    for (GameObject* object : objects) {
      // Components added by an Awake are awoken by Register; index access keeps up with them.
      for (std::size_t i = 0; i < object->components_.size() && object->activeInHierarchy_; ++i) {
        Component& c = *object->components_[i];
        if (!c.awoken_)
          Awaken(c);
        else if (c.enabled_)
          EnableComponent(c);
      }
    }
  }
  if (busy_ == 0 && !inFrame_) DestroyQueued();
}

void Scene::PutToSleep(const std::vector<GameObject*>& objects) {
  for (GameObject* object : objects) {
    for (std::size_t i = 0; i < object->components_.size(); ++i)
      DisableComponent(*object->components_[i]);
    StopRoutines(*object);
  }
}

void Scene::Start() {
  assert(!started_ && "a scene starts once");
  started_ = true;
  MakeCurrent();
  for (const auto& setup : SceneSetups()) setup(*this);
  // By reference: an Awake may destroy an object that has not woken yet.
  std::vector<Ref<GameObject>> roots;
  for (const auto& o : objects_)
    if (!o->transform().parent() && !o->isTemplate_) roots.emplace_back(o.get());
  for (const Ref<GameObject>& root : roots)
    if (GameObject* o = root.Get()) o->RefreshActiveInHierarchy();
}

// ---- the frame --------------------------------------------------------------------------------

void Scene::Frame(float dt) {
  if (!started_) Start();
  MakeCurrent();
  ScopedCount inFrame(inFrame_);
  deltaTime_ = dt;
  time_ += dt;
  ++frameCount_;
  device_->BeginFrame();
  if (device_->anyKeyDown()) keyDownWake_.WakeAll();
  CheckScreenSize();
  nextStep_ = 0;
  RunSystems(FramePhase::Starts, dt);
  RunStarts();
  RunSystems(FramePhase::Updates, dt);
  RunUpdates();
  RunSystems(FramePhase::DelayedCalls, dt);
  RunDelayedCalls();
  RunRoutines();
  RunSystems(FramePhase::Destruction, dt);
  DestroyQueued();
  RunSystems(std::numeric_limits<int>::max(), dt);
}

void Scene::RunStarts() {
  std::vector<Ref<Behaviour>> queue;
  queue.swap(startQueue_);
  for (const Ref<Behaviour>& ref : queue) {
    Behaviour* b = ref.Get();
    if (!b) continue;
    b->startQueued_ = false;
    if (b->started_ || !b->isActiveAndEnabled()) continue;  // queued again when enabled
    b->started_ = true;
    b->Start();
  }
}

void Scene::RunUpdates() {
  // running_ changes while the loop runs (behaviours wake and sleep): nextRunning_ keeps up.
  // Behaviours made in this frame join at the end; they have not started, so none runs.
  for (nextRunning_ = 0; nextRunning_ < running_.size();) {
    Behaviour* b = running_[nextRunning_++];
    // An entry is enabled and on an active object (it leaves the list as soon as either
    // changes); only its Start may be still to come.
    assert(b->enabled_ && b->owner_->activeInHierarchy_);
    if (!b->started_) continue;
    b->Update();
    // A behaviour whose Update is the default one does nothing in any frame: it leaves the
    // lists, as a destroyed one does (destruction in a frame is deferred, so b is still here).
    if (b->noUpdate_) UnlistBehaviour(*b);
  }
}

void Scene::ScheduleCall(Component& owner, std::function<void()> call, float delay) {
  delayedCalls_.push(DelayedCall{time_ + static_cast<double>(delay), callSequence_++,
                                 frameCount_ + 1, Ref<Component>(&owner), std::move(call)});
}

void Scene::RunDelayedCalls() {
  while (!delayedCalls_.empty()) {
    const DelayedCall& top = delayedCalls_.top();
    if (top.due > time_ || top.earliestFrame > frameCount_) break;
    DelayedCall call = top;
    delayedCalls_.pop();
    if (call.owner) call.call();
  }
}

void Scene::StartRoutine(Component& owner, Routine routine) {
  if (!owner.gameObject().activeInHierarchy()) return;
  const float wait = routine.Resume();
  if (routine.done()) return;
  routines_.push_back(RunningRoutine{Ref<Component>(&owner), &owner.gameObject(),
                                     std::move(routine), time_ + static_cast<double>(wait),
                                     frameCount_ + 1, false});
}

void Scene::RunRoutines() {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    {
      RunningRoutine& entry = routines_[i];
      if (entry.stopped) continue;
      if (!entry.owner || !entry.object->activeInHierarchy()) {
        entry.stopped = true;
        continue;
      }
      if (entry.due > time_ || entry.earliestFrame > frameCount_) continue;
    }
    // The routine may start others (routines_ grows) or stop itself while it runs.
    Routine running = std::move(routines_[i].routine);
    const float wait = running.Resume();
    RunningRoutine& entry = routines_[i];
    if (running.done() || entry.stopped) {
      entry.stopped = true;
      continue;
    }
    entry.routine = std::move(running);
    entry.due = time_ + static_cast<double>(wait);
    entry.earliestFrame = frameCount_ + 1;
  }
  std::erase_if(routines_, [](const RunningRoutine& r) { return r.stopped; });
}

void Scene::StopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r.owner.Get() == &owner) r.stopped = true;
}

void Scene::StopRoutines(const GameObject& object) {
  for (auto& r : routines_)
    if (r.object == &object) r.stopped = true;
}

void Scene::AddSystem(std::size_t typeId, int phase, std::unique_ptr<SceneSystem> system) {
  SceneSystem* made = system.get();
  systems_.push_back(std::move(system));
  if (systemsByType_.size() <= typeId) systemsByType_.resize(typeId + 1, nullptr);
  systemsByType_[typeId] = made;
  if (phase < 0) return;  // passive: never steps
  // After every system of its phase; a place before the frame's next step moves that step on.
  const auto at = std::upper_bound(steps_.begin(), steps_.end(), phase,
                                   [](int p, const SystemStep& step) { return p < step.phase; });
  if (static_cast<std::size_t>(at - steps_.begin()) < nextStep_) ++nextStep_;
  steps_.insert(at, SystemStep{phase, made});
}

void Scene::RunSystems(int toPhase, float dt) {
  while (nextStep_ < steps_.size() && steps_[nextStep_].phase < toPhase) {
    SceneSystem* system = steps_[nextStep_++].system;  // moved on first: the step may add systems
    system->Step(dt);
  }
}

// ---- destruction ------------------------------------------------------------------------------

void Scene::Destroy(GameObject& object) {
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  if (inFrame_ || busy_ > 0)
    destroyObjects_.emplace_back(&object);
  else
    DestroyNow(object);
}

void Scene::Destroy(Component& component) {
  assert(dynamic_cast<Transform*>(&component) == nullptr && "a Transform goes with its object");
  if (inFrame_ || busy_ > 0)
    destroyComponents_.emplace_back(&component);
  else
    DestroyNow(component);
}

void Scene::DestroyQueued() {
  // Destruction may queue more (an OnDestroy destroying another object): loop until done.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyNow(*c);
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objects)
      if (GameObject* o = ref.Get(); o && !o->disposed_) DisposeOf(*o);
    FreeDisposed();
  }
}

void Scene::DestroyNow(Component& component) {
  GameObject& owner = component.gameObject();
  DisableComponent(component);
  StopRoutines(component);
  if (component.awoken_) component.OnDestroy();
  if (Behaviour* b = component.AsBehaviour()) UnlistBehaviour(*b);
  owner.RemoveComponent(component);
}

void Scene::DestroyNow(GameObject& object) {
  DisposeOf(object);
  DestroyQueued();  // what its OnDestroy asked for
  FreeDisposed();
}

void Scene::DisposeOf(GameObject& object) {
  ScopedCount busy(busy_);
  if (object.activeInHierarchy_) {
    object.activeSelf_ = false;
    object.RefreshActiveInHierarchy();
  }
  std::vector<GameObject*> subtree = TakeObjectList();
  subtree.push_back(&object);
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->transform().children())
      subtree.push_back(&child->gameObject());
  for (GameObject* o : subtree) {
    o->destroyQueued_ = true;
    o->disposed_ = true;
    firstDisposedOrder_ = std::min(firstDisposedOrder_, o->creationOrder_);
    for (const auto& c : o->components_)
      if (c->awoken_) c->OnDestroy();
  }
  ReturnObjectList(std::move(subtree));
  if (Transform* parent = object.transform().parent())
    std::erase(parent->children_, &object.transform());
  object.transform().parent_ = nullptr;
  anyDisposed_ = true;
}

void Scene::FreeDisposed() {
  if (!anyDisposed_) return;
  anyDisposed_ = false;
  ++frees_;
  // One pass over each list, however many objects went, so that no pointer to a freed
  // component stays behind. Disposed objects went to sleep first; one woken again by a
  // callback is dropped here too.
  for (std::size_t i = running_.size(); i-- > 0;)
    if (running_[i]->owner_->disposed_) StopRunning(*running_[i]);
  const auto firstDisposed =
      std::lower_bound(objects_.begin(), objects_.end(), firstDisposedOrder_,
                       [](const std::unique_ptr<GameObject>& o, std::uint64_t order) {
                         return o->creationOrder_ < order;
                       });
  objects_.erase(std::remove_if(firstDisposed, objects_.end(),
                                [](const std::unique_ptr<GameObject>& o) { return o->disposed_; }),
                 objects_.end());
  firstDisposedOrder_ = UINT64_MAX;
}

// ---- finding ----------------------------------------------------------------------------------

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag_ == tag) found.push_back(o.get());
  return found;
}

// ---- Instantiate ------------------------------------------------------------------------------

namespace {

using CopyPair = std::pair<const Object*, Object*>;

bool OriginalBefore(const CopyPair& a, const CopyPair& b) {
  return std::less<const Object*>()(a.first, b.first);
}

// Re-points references that name an object of the original tree to its copy. The pairs are
// sorted by original (each original is there once): a tree of a hundred objects is looked up
// faster so than through a hash table built for one copy.
class RefRemapper final : public FieldVisitor {
 public:
  explicit RefRemapper(const std::vector<CopyPair>& sorted) : map_(sorted) {}
  void Value(const char*, ValuePtr) override {}
  void Enum(const char*, int&, const std::vector<const char*>&) override {}
  void BeginList(const char*, std::size_t, const std::function<void(std::size_t)>&) override {}
  void BeginRecord(const char*) override {}
  void Reference(const char*, const RefAccess& ref) override {
    if (Object* target = ref.get()) {
      const CopyPair key{target, nullptr};
      auto it = std::lower_bound(map_.begin(), map_.end(), key, OriginalBefore);
      if (it != map_.end() && it->first == target) ref.set(it->second);
    }
  }

 private:
  const std::vector<CopyPair>& map_;
};

// Counts the objects and components of original's tree, so that a copy's lists are made at
// their size at once rather than grown an element at a time.
void CountTree(const GameObject& original, std::size_t& objects, std::size_t& components) {
  ++objects;
  components += original.components().size();
  for (const Transform* child : original.transform().children())
    CountTree(child->gameObject(), objects, components);
}

}  // namespace

GameObject& Scene::CopyTree(const GameObject& original, std::string name, Transform* parent,
                            std::vector<std::pair<const Object*, Object*>>& map,
                            std::vector<Component*>& components) {
  // Made here rather than by make_unique: the constructor that takes the count is the scene's.
  objects_.push_back(std::unique_ptr<GameObject>(
      new GameObject(*this, std::move(name), original.components_.size())));
  GameObject& copy = *objects_.back();
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  Transform& t = copy.transform();
  t.localPosition_ = original.transform().localPosition_;
  t.localRotation_ = original.transform().localRotation_;
  t.localScale_ = original.transform().localScale_;
  if (parent) {
    t.parent_ = parent;
    parent->children_.push_back(&t);
  }
  map.emplace_back(&original, &copy);
  map.emplace_back(&original.transform(), &t);
  t.children_.reserve(original.transform().children_.size());
  const auto& registry = ComponentRegistry::Get();
  for (std::size_t i = 1; i < original.components_.size(); ++i) {
    const Component& source = *original.components_[i];
    const ComponentType* type = registry.Find(typeid(source));
    if (!type) {
      Log::Write("Instantiate: component type " + registry.NameOf(typeid(source)) +
                 " is not registered and was not copied");
      continue;
    }
    std::unique_ptr<Component> clone = type->clone(source);
    clone->owner_ = &copy;
    map.emplace_back(&source, clone.get());
    components.push_back(clone.get());
    copy.components_.push_back(std::move(clone));
  }
  for (Transform* child : original.transform().children_)
    CopyTree(child->gameObject(), child->gameObject().name_, &t, map, components);
  return copy;
}

GameObject& Scene::InstantiateTree(const GameObject& original, Transform* parent,
                                   const glm::vec3* position, const glm::quat* rotation) {
  std::size_t objectCount = 0;
  std::size_t componentCount = 0;
  CountTree(original, objectCount, componentCount);
  // The scene's spare lists, taken for their capacity (a copy made while this one is under
  // way, by a component's copy constructor say, finds them empty and makes its own).
  std::vector<std::pair<const Object*, Object*>> pairs = std::move(spareCopyPairs_);
  pairs.clear();
  pairs.reserve(objectCount + componentCount);
  // Known from the copy, so that no cast has to find them.
  std::vector<Component*> components = std::move(spareCopiedComponents_);
  components.clear();
  components.reserve(componentCount - objectCount);
  GameObject& copy = CopyTree(original, original.name_ + "(Clone)", nullptr, pairs, components);
  std::sort(pairs.begin(), pairs.end(), OriginalBefore);
  RefRemapper remapper(pairs);
  for (Component* component : components) component->Visit(remapper);
  // Behaviours join the frame in the order of the copied tree.
  for (Component* component : components)
    if (Behaviour* b = component->AsBehaviour(); b && !b->noUpdate_) ListBehaviour(*b);
  spareCopyPairs_ = std::move(pairs);
  spareCopiedComponents_ = std::move(components);
  if (parent) copy.transform().SetParent(parent, false);
  if (position) copy.transform().position(*position);
  if (rotation) copy.transform().rotation(*rotation);
  copy.RefreshActiveInHierarchy();
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateTree(original, parent, nullptr, nullptr);
}

GameObject& Scene::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
  return InstantiateTree(original, parent, &position, &rotation);
}

// ---- shorthands -------------------------------------------------------------------------------

GameObject* Find(std::string_view name) { return Scene::Current()->Find(name); }
GameObject* FindWithTag(std::string_view tag) { return Scene::Current()->FindWithTag(tag); }
GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
  return Scene::Current()->Instantiate(original, position, rotation, parent);
}
GameObject& Instantiate(const GameObject& original, Transform* parent) {
  return Scene::Current()->Instantiate(original, parent);
}
void Destroy(GameObject& object) { Scene::Current()->Destroy(object); }

}  // namespace engine
