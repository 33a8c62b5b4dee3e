// Chefs walk at their speed: a trip between bench, counter and station takes the time its path
// needs, with nothing cut short.
#include <gtest/gtest.h>

#include "kitchen/cook_states.h"
#include "service/service_counts.h"
#include "support/game_world.h"
#include "support/walk_watch.h"

namespace {

using test::Restaurant;

// One fry bench, a chef that cooks in no time and no customers: the chef does nothing but walk
// from its station to the bench, to the counter and back, so its trips are bounded by its pace.
TEST(ChefPace, EveryTripBetweenBenchAndCounterTakesTheTimeItsPathNeeds) {
  Restaurant r;
  auto kitchen = r.MakeKitchen("Fry", 1, {-6, 0, 8});
  r.Start();
  game::AI& chef = r.AddChef(*kitchen.station, 1);
  r.Run(1);
  chef.cookTime = 0.0f;
  test::WalkWatch watch(test::kFrame);
  for (int frame = 0; frame < 60 * 60; ++frame) {
    r.Run(1);
    watch.Frame(r.scene());
  }
  EXPECT_GE(r.scene().System<game::ServiceCounts>().foodsCooked, 2);
  EXPECT_GE(watch.walksEnded(), 6);
  EXPECT_EQ(watch.jump(), 0.0f) << watch.jumpWhat();
  EXPECT_LE(watch.fastest(), 1.0f) << watch.fastestWhat();
  EXPECT_EQ(watch.shortest(), 0.0f) << watch.shortestWhat();
  EXPECT_EQ(watch.overdue(), 0.0f) << watch.overdueWhat();
}

}  // namespace
