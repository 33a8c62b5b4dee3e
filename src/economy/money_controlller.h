// The coin stack a waiter carries after collecting a payment. At the cashier the coins jump one
// after another, 0.2 s apart, to the cashier and vanish there; BackToNormal makes the stack whole
// again. Purely visual: the money is credited separately.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/scene/component.h"
#include "core/scene/object.h"
#include "core/scene/routine.h"
#include "core/scene/transform.h"

namespace game {

class MoneyControlller : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> moneys;  // in flight order
  engine::Ref<engine::Transform> cashierPosition;
  float h = 0.0f;             // height of each hop
  float durationTime = 0.0f;  // one coin's whole jump
  int numJumps = 0;
  std::vector<glm::vec3> positons;   // each coin's local position at creation
  std::vector<glm::vec3> rotations;  // each coin's local Euler angles at creation

  // The flight routine; start it on this component (StartRoutine) so it stops with it.
  engine::Routine MoveTo();
  // Starts the flight on this component.
  void MoneyMoveWhitCurve();
  // Every coin shown again at its place and angle of creation.
  void BackToNormal();

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

}  // namespace game
