// An object that a finger can select: a press on its collider (through the live camera, by the
// pointer layer's rules: the press goes to the nearest object, from the one hit up, with a
// pointer handler), or on its UI element, selects it; the release of that finger deselects it,
// wherever the finger is then and whoever owns its pointer by then. Code may select and
// deselect it too. Each change runs the scene's actions (component methods by name, as a
// button's) and then the listeners added in code. A selectable that is disabled or deactivated
// while selected stays selected until its finger is released.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/scene/component.h"
#include "core/ui/pointer.h"
#include "core/ui/ui.h"

namespace engine {

class FingerSelectable final : public Component, public PointerHandler {
 public:
  static constexpr int kNoFinger = -2;  // selected by code, not by a finger

  std::vector<ButtonAction> onSelect;
  std::vector<ButtonAction> onDeselect;

  bool isSelected() const { return selected_; }
  // The pointer that selected it (kMousePointer, a touch's id), or kNoFinger.
  int fingerId() const { return fingerId_; }
  // The scene frame in which it was last selected.
  std::int64_t selectedFrame() const { return selectedFrame_; }

  // By code. Select with a finger's id makes that finger's release deselect it, as if the
  // finger had pressed on it (the board hands its finger to the staff member it made); a finger
  // that is not down then deselects it in the next frame's input phase. Selecting what is
  // selected already changes nothing.
  void Select(int fingerId = kNoFinger);
  void Deselect();

  void AddSelectListener(std::function<void()> listener) {
    selectListeners_.push_back(std::move(listener));
  }
  void AddDeselectListener(std::function<void()> listener) {
    deselectListeners_.push_back(std::move(listener));
  }

  void Visit(FieldVisitor& visitor) override;

 private:
  void OnPointerDown(const Pointer& pointer) override;
  void OnPointerUp(const Pointer& pointer) override;

  bool selected_ = false;
  int fingerId_ = kNoFinger;
  std::int64_t selectedFrame_ = -1;
  std::vector<std::function<void()>> selectListeners_;
  std::vector<std::function<void()>> deselectListeners_;
};

}  // namespace engine
