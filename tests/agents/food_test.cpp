/*
 * Checks that a food's tag, its enum value and its price all lead to the same table row, and that
 * unknown tags give no row and a price of 0.
 */
#include <gtest/gtest.h>

#include "agents/food.h"

namespace {

TEST(Food, EachTagFindsItsOwnRowAndOtherTagsNone) {
  struct Case {
    const char* tag;
    const game::FoodKind* kind;
    float price;
  };
  const Case cases[] = {
      {"Fry", &game::KindOf(game::Food::Fry), 40.0f},
      {"Burger", &game::KindOf(game::Food::Burger), 100.0f},
      {"Pizza", &game::KindOf(game::Food::Pizza), 400.0f},
      {"Sushi", &game::KindOf(game::Food::Sushi), 1600.0f},
      {"fry", nullptr, 0.0f},  // tags are matched exactly
      {"Untagged", nullptr, 0.0f},
      {"", nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Compares addresses, so the lookup must return the table's own row and not a copy.
    EXPECT_EQ(game::FoodOfTag(c.tag), c.kind);
    EXPECT_EQ(game::PriceOfFood(c.tag), c.price);
    if (c.kind) {
      EXPECT_EQ(c.kind->tag, c.tag);
    }
  }
  for (const game::FoodKind& kind : game::Foods()) EXPECT_EQ(&game::KindOf(kind.food), &kind);
}

}  // namespace
