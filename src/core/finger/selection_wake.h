// The behaviours of a scene that sleep until something is selected by a finger (a drag-along
// whose selectable is not held): every FingerSelectable of the scene wakes them when a finger
// selects it. See core/scene/wake_list.h.
#pragma once

#include "core/scene/scene.h"
#include "core/scene/wake_list.h"

namespace engine {

class SelectionWake final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Passive;
  explicit SelectionWake(Scene&) {}
  void Step(float) override {}

  WakeList sleepers;
};

}  // namespace engine
