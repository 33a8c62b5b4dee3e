/*
 * Releases the shared point an item occupies and forgets it; a repeated call changes nothing.
 */
#include "service/food_controller.h"

#include "service/point_pool.h"

namespace game {

void FoodController::FoodSlotFree() {
  if (myPoint) myPoint->used = false;
  myPoint.reset();
}

void FoodController::Visit(engine::FieldVisitor& v) { Behaviour::Visit(v); }

}  // namespace game
