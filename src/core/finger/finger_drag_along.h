// Moves its object with the finger that selected it: while the object's FingerSelectable is
// selected by a finger, the object stands on that finger's screen ray through the live camera,
// screenDepth from the camera along its forward axis (Camera::ScreenToWorldPoint). With
// overPlane set, it stands where that ray meets the horizontal plane at planeHeight instead
// (screenDepth still applies where the ray does not come down to the plane), so that an object
// carried over a floor seen at a slant stays just above the spot under the finger. It moves in
// the update phase, after the frame's pointers were read; otherwise it stays where it is.
// While its selectable is not held by a finger it sleeps until a finger selects any selectable
// of the scene: code that points it at another selectable that a finger holds already wakes it
// (WakeUpdates).
#pragma once

#include <glm/glm.hpp>

#include "core/scene/component.h"
#include "core/scene/object.h"

namespace engine {

class Camera;
class FingerSelectable;

class FingerDragAlong final : public Behaviour {
 public:
  float screenDepth = 10.0f;
  bool overPlane = false;
  float planeHeight = 0.0f;          // world height of the plane, with overPlane
  Ref<FingerSelectable> selectable;  // none: the one on this object, taken on the first frame

  void Visit(FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  glm::vec3 PointUnder(const Camera& camera, glm::vec2 screen) const;
};

}  // namespace engine
