/*
 * Turns an accepted pointer press into a RunFingerActions call.
 */
#include "core/finger/finger_down_detector.h"

#include "core/finger/finger_actions.h"
#include "core/scene/fields.h"

namespace engine {

void FingerDownDetector::OnPointerDown(const Pointer& pointer) {
  const FingerSelectable* required = requiredSelectable.Get();
  if (required && !required->isSelected()) return;
  // Stored before the callbacks, which may read fingerId(). A refused press leaves the previous id
  // in place.
  fingerId_ = pointer.id;
  RunFingerActions(*this, onFingerDown, listeners_);
}

void FingerDownDetector::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("onFingerDown", onFingerDown);
  visitor.Field("requiredSelectable", requiredSelectable);
}

}  // namespace engine
