// The four foods of the restaurant and everything that depends on which food it is.
//
// Scenes name a food by its tag ("Fry", "Burger", "Pizza", "Sushi") on benches, held food,
// counter items and plates; the code looks the tag up here once and reads the food's row of the
// one table in food.cpp rather than comparing tags.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class AI;
class AnimationController;

enum class Food { Fry, Burger, Pizza, Sushi };

using PropField = engine::Ref<engine::GameObject> AnimationController::*;

struct FoodKind {
  Food food;
  std::string_view tag;
  float price;              // the money a payment for it brings
  glm::vec3 counterAngles;  // local Euler angles of a copy put on the counter
  glm::vec3 tableAngles;    // and of a plate put on a table
  engine::Ref<engine::GameObject> AI::*orderIcon;  // the icon in a customer's order bubble
  PropField heldFood;                              // the food object in a staff member's hands
  const char* cookingPose;                         // the animator flag of a chef cooking it
  std::array<PropField, 2> tools;  // props shown while cooking; unused places are null
  bool hidesBenchProp;             // cooking it hides the bench's own prop
};

// The four rows, in the order of Food.
std::span<const FoodKind> Foods();
const FoodKind& KindOf(Food food);
// The row of the food that tag names, or nullptr for any other tag.
const FoodKind* FoodOfTag(std::string_view tag);

// Money a payment brings, by the tag of the collecting waiter's food object; 0 for other tags.
float PriceOfFood(std::string_view tag);

// Local Euler angles of a copy of an object with tag, on the counter and on a table. Objects
// that name no food get those of a food without a turn of its own.
glm::vec3 CounterAngles(std::string_view tag);
glm::vec3 TableAngles(std::string_view tag);

}  // namespace game
