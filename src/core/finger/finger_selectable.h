// An object that a finger can select: a press on its collider (through the live camera), or on
// its UI element, selects it; the release of that finger deselects it. Code may select and
// deselect it too. Each change runs the scene's actions (component methods by name, as a
// button's) and then the listeners added in code.
#pragma once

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

  // By code. Select with a finger's id makes that finger's release deselect it, as if the
  // finger had pressed on it (the board hands its finger to the staff member it made).
  void Select(int fingerId = kNoFinger);
  void Deselect();

  void AddSelectListener(std::function<void()> listener) { selectListeners_.push_back(std::move(listener)); }
  void AddDeselectListener(std::function<void()> listener) { deselectListeners_.push_back(std::move(listener)); }

  void Visit(FieldVisitor& visitor) override;

 private:
  bool selected_ = false;
  int fingerId_ = kNoFinger;
  std::vector<std::function<void()>> selectListeners_;
  std::vector<std::function<void()>> deselectListeners_;
};

}  // namespace engine
