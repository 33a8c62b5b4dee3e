// Reports a finger going down on its UI element (or on its object's collider): runs its scene
// actions and then the listeners added in code. With a required selectable, only while that
// selectable is selected; a selectable on the same object that is listed before this component
// is selected by the same press first.
#pragma once

#include <functional>
#include <vector>

#include "core/finger/finger_selectable.h"
#include "core/scene/component.h"
#include "core/scene/object.h"
#include "core/ui/pointer.h"
#include "core/ui/ui.h"

namespace engine {

class FingerDownDetector final : public Component, public PointerHandler {
 public:
  std::vector<ButtonAction> onFingerDown;
  Ref<FingerSelectable> requiredSelectable;  // none: every press counts

  // The finger of the last press it reported (kMousePointer, a touch's id), or kNoFinger: what a
  // listener hands on to FingerSelectable::Select when the press starts a drag elsewhere.
  int fingerId() const { return fingerId_; }

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void Visit(FieldVisitor& visitor) override;

 private:
  void OnPointerDown(const Pointer& pointer) override;
  int fingerId_ = FingerSelectable::kNoFinger;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
