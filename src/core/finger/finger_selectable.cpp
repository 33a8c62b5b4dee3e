/*
 * Holds one object's selection: pointer events and calls from code meet in Select and Deselect,
 * which settle the fields first and run actions and listeners last, so a callback may safely
 * select or deselect again.
 */
#include "core/finger/finger_selectable.h"

#include "core/finger/finger_actions.h"
#include "core/finger/finger_release_watch.h"
#include "core/finger/selection_wake.h"
#include "core/scene/fields.h"
#include "core/scene/scene.h"

namespace engine {

void FingerSelectable::Select(int fingerId) {
  if (selected_) return;
  selected_ = true;
  fingerId_ = fingerId;
  selectedFrame_ = scene().frameCount();
  if (fingerId != kNoFinger) {
    scene().System<FingerReleaseWatch>().Watch(*this);
    // Selection by code with kNoFinger skips this block: no release is watched for and no sleeper
    // wakes.
    if (auto* wake = scene().FindSystem<SelectionWake>()) wake->sleepers.WakeAll();
  }
  RunFingerActions(*this, onSelect, selectListeners_);
}

void FingerSelectable::Deselect() {
  if (!selected_) return;
  selected_ = false;
  fingerId_ = kNoFinger;
  RunFingerActions(*this, onDeselect, deselectListeners_);
}

void FingerSelectable::OnPointerDown(const Pointer& pointer) { Select(pointer.id); }

void FingerSelectable::OnPointerUp(const Pointer& pointer) {
  // Another finger's release is ignored: while finger 3 holds the object, an up from finger 5
  // changes nothing.
  if (selected_ && pointer.id == fingerId_) Deselect();
}

void FingerSelectable::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("onSelect", onSelect);
  visitor.Field("onDeselect", onDeselect);
}

}  // namespace engine
