// The marker on a food item standing on the counter: which counter slot it occupies.
#pragma once

#include <memory>

#include "core/scene/component.h"

namespace game {

struct PointsData;

class FoodController : public engine::Behaviour {
 public:
  std::shared_ptr<PointsData> myPoint;  // set by the chef that puts the item down

  // Gives the slot back (clears its `used`) and forgets it.
  void FoodSlotFree();
  void Visit(engine::FieldVisitor& v) override;
};

}  // namespace game
