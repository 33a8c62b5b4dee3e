/*
 * Frees an item's slot once; forgetting it keeps repeat calls from freeing it again.
 */
#include "agents/food_controller.h"

#include "agents/point_pool.h"

namespace game {

void FoodController::FoodSlotFree() {
  if (myPoint) myPoint->used = false;
  myPoint.reset();
}

void FoodController::Visit(engine::FieldVisitor& v) { Behaviour::Visit(v); }

}  // namespace game
