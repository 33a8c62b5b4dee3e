/*
 * Turns the device's pointer inputs into press, move and release events on scene objects. Each
 * step first drops the pointers that ended earlier, then applies the inputs in order. A press is
 * hit-tested, put to the filter, given an owner and listed before its handlers hear of it; later
 * inputs find it by its id. Refused ids are kept in a list of their own, so that the rest of their
 * gesture is ignored. Capture changes the owner of a listed pointer, and with it who hears what
 * follows.
 */
#include "core/ui/pointer_system.h"

#include <algorithm>

#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/game_object.h"
#include "core/scene/transform.h"
#include "core/ui/ui_raycast.h"

namespace engine {
namespace {

bool HasHandler(const GameObject& object) {
  for (const auto& c : object.components())
    if (c->enabled() && dynamic_cast<const PointerHandler*>(c.get())) return true;
  return false;
}

// The object that receives a press on hit: the nearest, from hit up, with an enabled handler.
GameObject* OwnerFor(GameObject* hit) {
  // An object without an enabled handler passes the press up: a press on a plain label inside a
  // button that has a handler goes to the button.
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (HasHandler(t->gameObject())) return &t->gameObject();
  return nullptr;
}

bool Inside(const GameObject& object, const GameObject& element) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &element) return true;
  return false;
}

}  // namespace

void PointerSystem::Step(float) {
  // Must come before the inputs: run after them, it would erase this frame's releases before the
  // frame's code could read them.
  ForgetEnded();
  for (const PointerInput& input : scene_.device().pointerInputs()) Apply(input);
}

void PointerSystem::ForgetEnded() {
  if (pointers_.empty()) return;
  std::erase_if(pointers_, [](const Pointer& p) { return p.wentUp; });
  for (Pointer& p : pointers_) {
    p.wentDown = false;
    // Moves add to delta, so it restarts from zero each step: going from x 10 to 14 and then to 20
    // in one frame leaves 10.
    p.delta = glm::vec2(0.0f);
  }
}

void PointerSystem::Apply(const PointerInput& input) {
  using Kind = PointerInput::Kind;
  if (input.kind == Kind::Press) {
    // A press of a pointer that is still down means its end went missing: end it first.
    if (Pointer* stale = FindDown(input.pointerId)) End(*stale, stale->position, true);
    // Cleared before Press, which asks the filter again and may put the same id back.
    std::erase(swallowed_, input.pointerId);
    Press(input.pointerId, input.position);
    return;
  }
  if (Swallowed(input.pointerId)) {
    // A move keeps the id swallowed; the release or cancel frees it, being the last input of the
    // refused press.
    if (input.kind != Kind::Move) std::erase(swallowed_, input.pointerId);
    return;
  }
  Pointer* pointer = FindDown(input.pointerId);
  if (!pointer) return;  // its press came before this scene began
  if (input.kind == Kind::Move)
    Move(*pointer, input.position);
  else if (input.kind == Kind::Cancel)
    End(*pointer, pointer->position, true);  // where it was last seen
  else
    End(*pointer, input.position, false);
}

void PointerSystem::Press(int id, glm::vec2 position) {
  Pointer pointer;
  pointer.id = id;
  pointer.position = pointer.startPosition = position;
  pointer.startTime = scene_.time();
  pointer.wentDown = true;
  pointer.pressHit = HitAt(position);
  if (filter_ && !filter_(pointer.pressHit)) {
    swallowed_.push_back(id);
    return;
  }
  GameObject* owner = OwnerFor(pointer.pressHit.object.Get());
  pointer.owner = owner;
  // Listed before the dispatch, even without an owner, so that a handler of the press can call
  // Capture and find the pointer.
  pointers_.push_back(std::move(pointer));
  Dispatch(owner, pointers_.size() - 1, &PointerHandler::OnPointerDown);
}

void PointerSystem::Move(Pointer& pointer, glm::vec2 position) {
  pointer.delta += position - pointer.position;
  pointer.position = position;
  Dispatch(pointer.owner.Get(), static_cast<std::size_t>(&pointer - pointers_.data()),
           &PointerHandler::OnPointerMove);
}

void PointerSystem::End(Pointer& pointer, glm::vec2 position, bool canceled) {
  pointer.delta += position - pointer.position;
  pointer.position = position;
  pointer.wentUp = true;
  pointer.canceled = canceled;
  if (!canceled) pointer.releaseHit = HitAt(position);
  Dispatch(pointer.owner.Get(), static_cast<std::size_t>(&pointer - pointers_.data()),
           &PointerHandler::OnPointerUp);
}

void PointerSystem::Dispatch(GameObject* object, std::size_t pointerIndex,
                             void (PointerHandler::*event)(const Pointer&)) {
  if (!object) return;
  // A handler may add components, deactivate the object or hand the pointer on: look again
  // before each one.
  for (std::size_t i = 0; i < object->components().size() && object->activeInHierarchy(); ++i) {
    Component* component = object->components()[i].get();
    auto* handler = dynamic_cast<PointerHandler*>(component);
    // The pointer is looked up by index for each handler, so each one sees what the handler before
    // it changed, such as a new owner.
    if (handler && component->enabled()) (handler->*event)(pointers_[pointerIndex]);
  }
}

Pointer* PointerSystem::FindDown(int pointerId) {
  for (Pointer& p : pointers_)
    if (p.id == pointerId && !p.wentUp) return &p;
  return nullptr;
}

const Pointer* PointerSystem::Find(int pointerId) const {
  const Pointer* ended = nullptr;
  for (const Pointer& p : pointers_) {
    if (p.id != pointerId) continue;
    if (!p.wentUp) return &p;
    // Two presses and releases of one id within a frame leave two ended entries; the later one
    // wins.
    ended = &p;
  }
  return ended;
}

bool PointerSystem::Swallowed(int pointerId) const {
  return std::find(swallowed_.begin(), swallowed_.end(), pointerId) != swallowed_.end();
}

std::optional<glm::vec2> PointerSystem::hoverPosition() const {
  const Device& device = scene_.device();
  if (!device.hasMouse() || device.GetMouseButton(0)) return std::nullopt;
  return device.mousePosition();
}

PointerHit PointerSystem::HitAt(glm::vec2 screen) const {
  PointerHit hit;
  if (const UiHit ui = UiRaycast(scene_, screen); ui.gameObject) {
    hit.kind = PointerHit::Kind::Ui;
    hit.object = ui.gameObject;
    return hit;
  }
  const Camera* camera = LiveCamera(scene_);
  if (!camera) return hit;
  // The screen layers are cut out of the world mask: 0b0111 without 0b0100 searches 0b0011.
  const auto world = Physics::Raycast(scene_, camera->ScreenPointToRay(screen),
                                      camera->farClipPlane, worldLayers_ & ~screenLayers_);
  if (!world) return hit;
  hit.kind = PointerHit::Kind::World;
  hit.object = world->gameObject;
  hit.collider = world->collider;
  hit.point = world->point;
  hit.distance = world->distance;
  return hit;
}

bool PointerSystem::IsOverUi(glm::vec2 screen) const {
  return UiRaycast(scene_, screen).gameObject != nullptr;
}

std::optional<RaycastHit> PointerSystem::ScreenRaycast(glm::vec2 screen, std::uint32_t mask,
                                                       float maxDistance) const {
  const std::uint32_t layers = mask & screenLayers_;
  if (!layers) return std::nullopt;
  return Physics::Raycast(scene_, Ray{glm::vec3(screen, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)},
                          maxDistance, layers);
}

bool PointerSystem::Capture(int pointerId, GameObject* owner) {
  Pointer* pointer = FindDown(pointerId);
  if (!pointer) return false;
  GameObject* previous = pointer->owner.Get();
  if (previous == owner) return true;
  // Set before either dispatch, so that the handlers of both sides already see the new owner in
  // the pointer.
  pointer->owner = owner;
  const auto index = static_cast<std::size_t>(pointer - pointers_.data());
  Dispatch(previous, index, &PointerHandler::OnPointerLost);
  Dispatch(owner, index, &PointerHandler::OnPointerCaptured);
  return true;
}

PointerFilter PointerSystem::Only(const GameObject& element) {
  // Holds a Ref because the filter may outlive the element. When the element no longer resolves,
  // every press is refused; a press on nothing is refused too.
  return [element = Ref<GameObject>(&element)](const PointerHit& hit) {
    const GameObject* allowed = element.Get();
    const GameObject* object = hit.object.Get();
    return allowed && object && Inside(*object, *allowed);
  };
}

}  // namespace engine
