// Moves its object with the finger that selected it: while the object's FingerSelectable is
// selected by a finger, the object stands on that finger's screen ray through the live camera,
// screenDepth from the camera along its forward axis (Camera::ScreenToWorldPoint). It moves in
// the update phase, after the frame's pointers were read; otherwise it stays where it is.
#pragma once

#include "core/scene/component.h"
#include "core/scene/object.h"

namespace engine {

class FingerSelectable;

class FingerDragAlong final : public Behaviour {
 public:
  float screenDepth = 10.0f;
  Ref<FingerSelectable> selectable;  // none: the one on this object, taken on the first frame

  void Visit(FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace engine
