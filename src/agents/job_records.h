// The waiters' job records. The dispatcher makes one per job and keeps it in its queue until a
// waiter takes it; every agent owns one record of each kind (its `mealList`, `payList` and
// `cleaned`), whose customer or table being set marks a job in progress.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace engine {
class FieldVisitor;
}

namespace game {

class AI;

// A meal to carry: the food's tag, where to serve it, and the customer.
struct MealList {
  std::string meal;
  glm::vec3 direction{0.0f};
  engine::Ref<AI> ai;
  void Visit(engine::FieldVisitor& v);
};

// A payment to collect at the customer's table.
struct PayList {
  glm::vec3 direction{0.0f};
  engine::Ref<AI> ai;
  void Visit(engine::FieldVisitor& v);
};

// A table to clean. `ai` is never filled by the registration.
struct Cleaned {
  glm::vec3 direction{0.0f};
  engine::Ref<engine::GameObject> table;
  engine::Ref<AI> ai;
  void Visit(engine::FieldVisitor& v);
};

}  // namespace game
