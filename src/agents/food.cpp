/*
 * Holds one constant row per food and finds it by enum value or by tag. The price and angle
 * functions go through FoodOfTag and supply a fallback when it finds no row, so they accept a tag
 * that names no food.
 */
#include "agents/food.h"

#include "agents/ai.h"
#include "agents/animation_controller.h"

namespace game {

namespace {

constexpr glm::vec3 kFaceDown{-90.0f, 180.0f, 180.0f};
constexpr glm::vec3 kFaceDownTurned{-90.0f, 0.0f, 0.0f};

using A = AnimationController;

// Rows must follow the enum's order, because KindOf indexes by its value: Food::Pizza is 2 and
// reads the third row.
const std::array<FoodKind, 4> kFoods{{
    {Food::Fry,
     "Fry",
     40.0f,
     kFaceDown,
     kFaceDown,
     &AI::cips,
     &A::cips,
     "ShakeShake",
     {&A::frayBox, nullptr},
     true},
    {Food::Burger,
     "Burger",
     100.0f,
     kFaceDown,
     kFaceDownTurned,
     &AI::burger,
     &A::Burger,
     "Burger",
     {&A::meat, &A::spatula},
     false},
    {Food::Pizza,
     "Pizza",
     400.0f,
     {-180.0f, 180.0f, 180.0f},
     {0.0f, 0.0f, 0.0f},
     &AI::pizza,
     &A::pizza,
     "Pizza",
     {&A::kurek, nullptr},
     false},
    {Food::Sushi,
     "Sushi",
     1600.0f,
     kFaceDown,
     kFaceDownTurned,
     &AI::susi,
     &A::susi,
     "Susi",
     {&A::maguro, &A::knife},
     false},
}};

}  // namespace

std::span<const FoodKind> Foods() { return kFoods; }

const FoodKind& KindOf(Food food) { return kFoods[static_cast<std::size_t>(food)]; }

// The match is exact, case included: "Sushi" finds a row, while "Susi", that row's animator flag,
// gives nullptr.
const FoodKind* FoodOfTag(std::string_view tag) {
  for (const FoodKind& kind : kFoods)
    if (kind.tag == tag) return &kind;
  return nullptr;
}

float PriceOfFood(std::string_view tag) {
  const FoodKind* kind = FoodOfTag(tag);
  return kind ? kind->price : 0.0f;
}

glm::vec3 CounterAngles(std::string_view tag) {
  const FoodKind* kind = FoodOfTag(tag);
  return kind ? kind->counterAngles : kFaceDown;
}

glm::vec3 TableAngles(std::string_view tag) {
  const FoodKind* kind = FoodOfTag(tag);
  return kind ? kind->tableAngles : kFaceDownTurned;
}

}  // namespace game
