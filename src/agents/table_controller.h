// Customer tables and their spots: the seat, where the plate goes, where a waiter stands to
// serve, and the plate and money shown on the table.
#pragma once

#include <glm/glm.hpp>

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

struct ChairIndicators {
  glm::vec3 TargetPosition{0.0f};               // kept for the scene; nothing reads it
  engine::Ref<engine::Transform> targetPos;     // the seat
  glm::vec3 TargetRotation{0.0f};               // the seated customer's facing, Euler degrees
  engine::Ref<engine::Transform> platerPoint;   // where the plate is put down
  engine::Ref<engine::Transform> directionPos;  // where a waiter stands to serve the table
  engine::Ref<engine::GameObject> food;         // the plate on the table now
  engine::Ref<engine::GameObject> moneys;       // the money shown while the customer pays
  void Visit(engine::FieldVisitor& v);
};

class TableController : public engine::Behaviour {
 public:
  bool addToList = false;  // the table offers itself as free when it is created
  ChairIndicators indicators;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};

// Offers its table as free each time it is enabled (an unlocked table).
class AddChair : public engine::Behaviour {
 public:
  engine::Ref<TableController> _tableController;
  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
};

}  // namespace game
