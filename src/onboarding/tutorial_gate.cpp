/*
 * Filters presses so that a shown hint's controls answer and others wait. OnEnable installs a
 * filter in the PointerSystem that asks Allows about each hit, and OnDisable replaces it with an
 * empty one.
 */
#include "onboarding/tutorial_gate.h"

#include "core/scene/fields.h"
#include "core/scene/scene.h"
#include "core/ui/pointer_system.h"

namespace game {

namespace {

// Walks up from the pressed object, which counts as inside itself, so a press on a button's label
// matches the button.
bool Inside(const engine::GameObject& object, const engine::GameObject& control) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &control) return true;
  return false;
}

// Only a control that is shown can take a press: one that is gone (a slot bought meanwhile) does
// not count, so that a hint whose controls are all gone holds nothing back.
bool Pressable(const engine::Ref<engine::GameObject>& control) {
  const engine::GameObject* c = control.Get();
  return c && c->activeInHierarchy();
}

bool InsideAny(const engine::GameObject& object,
               const std::vector<engine::Ref<engine::GameObject>>& controls) {
  for (const auto& control : controls)
    if (Pressable(control) && Inside(object, *control.Get())) return true;
  return false;
}

}  // namespace

void HintControls::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("controls", controls);
}

bool TutorialGate::Allows(const engine::PointerHit& hit) const {
  const engine::GameObject* object = hit.object.Get();
  if (!object) return true;
  bool anyListed = false;
  for (const HintControls* hint : scene().FindObjectsOfType<HintControls>()) {
    if (!hint->enabled()) continue;
    // Gathered over the hints before deciding, since a later hint may list the pressed control.
    for (const auto& control : hint->controls) anyListed = anyListed || Pressable(control);
    if (InsideAny(*object, hint->controls)) return true;
  }
  // If every listed control is hidden, anyListed stays false and the press passes.
  return !anyListed || InsideAny(*object, always);
}

void TutorialGate::OnEnable() {
  // The filter holds a Ref rather than a bare this, and lets presses through once the gate is
  // gone.
  engine::Ref<TutorialGate> self;
  self = this;
  scene().System<engine::PointerSystem>().SetFilter([self](const engine::PointerHit& hit) {
    const TutorialGate* gate = self.Get();
    return !gate || gate->Allows(hit);
  });
}

void TutorialGate::OnDisable() { scene().System<engine::PointerSystem>().SetFilter({}); }

void TutorialGate::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("always", always);
}

}  // namespace game
