// Service goes on whatever the kitchen cannot cook: a food that nobody cooks keeps its customers
// waiting, but never the others, and no waiter is held by a walk it cannot finish.
#include <gtest/gtest.h>

#include "service/service_counts.h"
#include "support/game_world.h"
#include "support/service_watch.h"
#include "support/walk_watch.h"

namespace {

using test::Restaurant;

// Two tables, six waiters, a fry station with its chef and a burger station without one: every
// burger order waits for good, and the waiters that take those jobs crowd the counter.
TEST(ServiceStall, AFoodNobodyCooksStallsNeitherPaymentsNorTheOtherMeals) {
  for (std::uint32_t seed : {4u, 5u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Restaurant r(seed);
    auto fry = r.MakeKitchen("Fry", 1, {-6, 0, 8});
    r.MakeKitchen("Burger", 1, {2, 0, 8});
    r.MakeWaiterStation({6, 0, -6});
    r.MakeTable({-2, 0, -4});
    r.MakeTable({2, 0, -4});
    r.MakeSpawner(4.0f);
    r.Start();
    r.AddChef(*fry.station, 1);
    for (int i = 0; i < 6; ++i) r.AddWaiter(1);

    test::WalkWatch walks(test::kFrame);
    test::ServiceWatch service(test::kFrame);
    for (int frame = 0; frame < 600 * 60; ++frame) {
      r.Run(1);
      walks.Frame(r.scene());
      service.Frame(r.scene());
    }
    EXPECT_LE(service.longestPay(), 30.0f) << service.payWhat();
    EXPECT_LE(service.longestMeal(), 30.0f) << service.mealWhat();
    EXPECT_EQ(walks.overdue(), 0.0f) << walks.overdueWhat();
    EXPECT_EQ(walks.jump(), 0.0f) << walks.jumpWhat();
    EXPECT_GT(r.scene().System<game::ServiceCounts>().customersPaid, 0);
  }
}

}  // namespace
