// Deselects what a finger selected once that finger is released, whoever owns the pointer by
// then: a selectable that was handed a finger by code (or lost its pointer to another object)
// hears no release of its own.
#pragma once

#include <vector>

#include "core/scene/object.h"
#include "core/scene/scene.h"

namespace engine {

class FingerSelectable;

class FingerReleaseWatch final : public SceneSystem {
 public:
  // After the pointer layer, in the same phase: it sees this frame's releases.
  static constexpr int kPhase = FramePhase::Input;
  explicit FingerReleaseWatch(Scene& scene) : scene_(scene) {}
  void Step(float dt) override;

  void Watch(FingerSelectable& selectable);

 private:
  Scene& scene_;
  std::vector<Ref<FingerSelectable>> watched_;
};

}  // namespace engine
