/*
 * Runs customers through a visit: the spawner brings one when a table is free and food can be
 * ordered, then the customer orders, eats, pays, walks out and is destroyed. Each stage is a state
 * in the customer's order queue, and the stages meet the rest of the restaurant through the
 * manager's lists of free tables, meals, payments and cleaning jobs. Some tests let the spawner
 * work over simulated time, while others queue the states or call them by hand and play the
 * waiter's part by setting fields on the customer. Arrival times are measured from the scene's
 * frame count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "agents/go_samewhere_state.h"
#include "service/customer_states.h"
#include "service/service_counts.h"
#include "support/game_world.h"

namespace {

using test::Restaurant;

constexpr const char* kCustomer = "Customer(Clone)";

// Tells whether the agent's active order is an S. With no active order the cast yields null and
// the answer is false.
template <class S>
bool In(const game::AI& agent) {
  return dynamic_cast<S*>(agent.activeOrder.get()) != nullptr;
}

// Runs until the number of live customers reaches count; the time it did, or -1.
float TimeOfCustomer(Restaurant& r, int count, int maxFrames = 3000) {
  if (!r.RunUntil([&] { return r.CountLive(kCustomer) >= count; }, maxFrames)) return -1.0f;
  // The result is time since the scene began counting frames, not since the call, so callers
  // subtract two results to get a gap.
  return static_cast<float>(r.scene().frameCount()) * test::kFrame;
}

TEST(Spawner, TheFirstCustomerComesAfterAboutTwoSecondsAndOnlyToAFreeTable) {
  Restaurant r;
  r.MakeKitchen("Fry", 1, {-6, 0, 8});  // orderable food, but no chef: nobody is ever served
  auto& table = r.MakeTable({0, 0, -4});
  r.MakeSpawner(5.0f);
  r.Start();

  const float first = TimeOfCustomer(r, 1);
  EXPECT_NEAR(first, 2.0f, 0.05f);
  // The table leaves the free list as soon as the customer is created, not when it sits down.
  EXPECT_TRUE(r.manager->tables.empty());

  // The attempt at first + 5 s finds no free table. A table that is free just after it waits
  // for the attempt after that: attempts keep their period whether or not they bring anyone.
  r.RunSeconds(6.0f);
  EXPECT_EQ(r.CountLive(kCustomer), 1);
  // Attempts fall at about 2, 7 and 12 s. The table appears at about 8 s, after the failed attempt
  // at 7, so the second customer comes at 12, which is 10 s after the first.
  auto& second = r.MakeTable({4, 0, -4});
  EXPECT_NEAR(TimeOfCustomer(r, 2) - first, 10.0f, 0.1f) << "two periods after the first";
  EXPECT_TRUE(r.manager->tables.empty());

  r.RunSeconds(30.0f);
  EXPECT_EQ(r.CountLive(kCustomer), 2) << "attempts with no free table create nothing";
  game::AI* customer = r.scene().Find(kCustomer)->GetComponent<game::AI>();
  EXPECT_TRUE(In<game::MealOrderState>(*customer)) << "it waits for its food for ever";
  EXPECT_EQ(customer->myTable.Get(), &table);
  // The tables are collected from all customers and searched, so the check does not depend on the
  // order in which the scene lists its objects.
  std::vector<const game::TableController*> held;
  for (auto* o : r.scene().FindObjectsOfType<game::AI>()) held.push_back(o->myTable.Get());
  EXPECT_NE(std::find(held.begin(), held.end(), &second), held.end());
  EXPECT_TRUE(r.manager->tables.empty());
  ASSERT_EQ(r.manager->meals.size(), 2u);
  EXPECT_EQ(r.manager->meals[0]->meal, "Fry");
}

TEST(Spawner, WithFreeTablesACustomerComesEveryCustomerTimeAfterTheFirst) {
  Restaurant r;
  r.MakeKitchen("Fry", 1, {-6, 0, 8});
  for (int i = 0; i < 4; ++i) r.MakeTable({-6.0f + 4.0f * static_cast<float>(i), 0, -4});
  r.MakeSpawner(3.0f);
  r.Start();
  float last = TimeOfCustomer(r, 1);
  EXPECT_NEAR(last, 2.0f, 0.05f);
  for (int n = 2; n <= 4; ++n) {
    const float at = TimeOfCustomer(r, n);
    // Each gap is measured from the arrival before it, so small timing errors do not add up over
    // the four customers.
    EXPECT_NEAR(at - last, 3.0f, 0.05f) << "customer " << n;
    last = at;
  }
  EXPECT_TRUE(r.manager->tables.empty());
}

TEST(Spawner, NeverMoreCustomersThanFreeTables) {
  Restaurant r;
  r.MakeKitchen("Fry", 1, {-6, 0, 8});
  for (int i = 0; i < 3; ++i) r.MakeTable({-4.0f + 4.0f * static_cast<float>(i), 0, -4});
  r.MakeSpawner(1.0f);
  r.Start();
  int most = 0;
  for (int i = 0; i < 20 * 60; ++i) {
    r.Run(1);
    // The highest count is sampled after every frame, because a final count of 3 would not show a
    // brief excess on the way.
    most = std::max(most, r.CountLive(kCustomer));
  }
  EXPECT_EQ(most, 3);
  EXPECT_EQ(r.CountLive(kCustomer), 3);
  std::vector<const game::TableController*> held;
  for (auto* o : r.scene().FindObjectsOfType<game::AI>()) held.push_back(o->myTable.Get());
  // Sorting puts equal pointers side by side, so unique reaches the old end only if no table is
  // held twice.
  std::sort(held.begin(), held.end());
  EXPECT_EQ(std::unique(held.begin(), held.end()), held.end()) << "one customer per table";
}

TEST(Spawner, SendsNobodyWhileNothingCanBeOrdered) {
  Restaurant r;
  r.MakeTable({0, 0, -4});
  r.MakeSpawner(1.0f);
  // A free table alone is not enough: with no bench open, the attempts must leave the table in the
  // list.
  r.RunSeconds(10.0f);
  EXPECT_EQ(r.CountLive(kCustomer), 0);
  EXPECT_EQ(r.manager->tables.size(), 1u);

  r.MakeKitchen("Fry", 1, {-6, 0, 8});
  // With a period of 1 s several attempts fit in here, but the single table limits them to one
  // customer.
  r.RunSeconds(3.0f);
  EXPECT_EQ(r.CountLive(kCustomer), 1) << "an open bench lets customers come";
}

TEST(MealOrder, ACustomerWithNothingToOrderGivesItsTableBackAndLeaves) {
  // Twice, in two scenes one after the other: each scene counts its own customers from zero.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Restaurant r;
    auto& table = r.MakeTable({0, 0, -4});
    r.Start();
    // The customer is added by hand, so the test takes the table off the free list itself. The one
    // entry found at the end must then have been given back by the customer.
    ASSERT_EQ(r.manager->GetTable(), &table);
    game::AI& customer = r.AddCustomer(table);
    // The whole visit is queued although there is no kitchen, so the empty payment and cleaning
    // lists show that the later states left nothing behind.
    customer.AddOrder(std::make_shared<game::MealOrderState>(), glm::vec3(0.0f));
    customer.AddOrder(std::make_shared<game::EatState>(), glm::vec3(0.0f));
    customer.AddOrder(std::make_shared<game::PayState>(), glm::vec3(0.0f));
    customer.AddOrder(std::make_shared<game::CustomerExitState>(), glm::vec3(0.0f));
    r.Run(5);
    EXPECT_EQ(r.manager->tables.size(), 1u);
    EXPECT_TRUE(r.manager->meals.empty());
    EXPECT_TRUE(r.manager->payList.empty());
    EXPECT_TRUE(r.manager->cleanList.empty()) << "nothing was served, nothing to clean";
    EXPECT_EQ(r.CountLive(kCustomer), 0);
    // A count carried over from the first scene would read 2 in the second round.
    EXPECT_EQ(r.scene().System<game::ServiceCounts>().customersTurnedAway, 1);
  }
}

TEST(MealOrder, FoodIsChosenByTheNumberOfOpenBenchesAndShownInTheBubble) {
  Restaurant r;
  r.MakeKitchen("Fry", 2, {-6, 0, 8});
  r.MakeKitchen("Burger", 1, {2, 0, 8});
  auto& table = r.MakeTable({0, 0, -4});
  r.Start();
  game::AI& customer = r.AddCustomer(table);
  r.Run(1);
  const int orders = 600;
  int fries = 0;
  for (int i = 0; i < orders; ++i) {
    auto state = std::make_shared<game::MealOrderState>();
    // The state is entered and left directly, not through the order queue, so one customer can
    // order 600 times without being served.
    state->EnterState(customer);
    const std::string& tag = r.manager->meals.back()->meal;
    ASSERT_TRUE(tag == "Fry" || tag == "Burger") << tag;
    if (tag == "Fry") ++fries;
    EXPECT_TRUE(customer.orderCanvas->activeSelf());
    EXPECT_EQ(customer.cips->activeSelf(), tag == "Fry");
    EXPECT_EQ(customer.burger->activeSelf(), tag == "Burger");
    EXPECT_EQ(r.manager->meals.back()->direction, table.indicators.directionPos->position());
    EXPECT_EQ(r.manager->meals.back()->ai.Get(), &customer);
    state->ExitState(customer);
    EXPECT_FALSE(customer.orderCanvas->activeSelf());
    EXPECT_FALSE(customer.cips->activeSelf());
    EXPECT_FALSE(customer.burger->activeSelf());
  }
  // Two of the three open benches make Fry, so about 400 of 600 orders should be fries. The
  // tolerance of 0.06 allows 36 more or fewer, roughly three standard deviations.
  EXPECT_NEAR(static_cast<double>(fries) / orders, 2.0 / 3.0, 0.06);
}

TEST(MealOrder, TheBubbleShowsTheIconOfTheOrderedFoodOnly) {
  using Icon = engine::Ref<engine::GameObject> game::AI::*;
  // Pairs a food tag with a pointer to the AI member that holds its icon, so that one loop can
  // read all four icons of a customer.
  struct Case {
    const char* tag;
    Icon icon;
  };
  const Case cases[] = {{"Fry", &game::AI::cips},
                        {"Burger", &game::AI::burger},
                        {"Pizza", &game::AI::pizza},
                        {"Sushi", &game::AI::susi}};
  for (const Case& c : cases) {
    Restaurant r;
    r.MakeKitchen(c.tag, 1, {-6, 0, 8});  // the only food to order
    auto& table = r.MakeTable({0, 0, -4});
    r.Start();
    game::AI& customer = r.AddCustomer(table);
    r.Run(1);
    auto state = std::make_shared<game::MealOrderState>();
    state->EnterState(customer);
    ASSERT_EQ(r.manager->meals.size(), 1u) << c.tag;
    EXPECT_EQ(r.manager->meals[0]->meal, c.tag);
    EXPECT_TRUE(customer.orderCanvas->activeSelf()) << c.tag;
    // All four icons are checked for each food, so an extra icon left on fails as surely as a
    // missing one.
    for (const Case& other : cases)
      EXPECT_EQ((customer.*other.icon)->activeSelf(), other.icon == c.icon)
          << c.tag << " ordered, " << other.tag << " icon";
    state->ExitState(customer);
    for (const Case& other : cases) EXPECT_FALSE((customer.*other.icon)->activeSelf()) << c.tag;
  }
}

TEST(Visit, TheCleaningJobIsRegisteredWhenTheCustomerStandsUp) {
  Restaurant r;
  r.MakeKitchen("Fry", 1, {-6, 0, 8});
  auto& table = r.MakeTable({0, 0, -4});
  r.Start();
  ASSERT_EQ(r.manager->GetTable(), &table);
  game::AI& customer = r.AddCustomer(table);
  // A short meal, so that eating ends well inside the 60 frames allowed for reaching PayState.
  customer.eatingTime = 0.5f;
  customer.AddOrder(std::make_shared<game::MealOrderState>(), glm::vec3(0.0f));
  customer.AddOrder(std::make_shared<game::EatState>(), glm::vec3(0.0f));
  customer.AddOrder(std::make_shared<game::PayState>(), glm::vec3(0.0f));
  customer.AddOrder(std::make_shared<game::GoSamewhereState>(), glm::vec3(3, 0, -12));
  customer.AddOrder(std::make_shared<game::CustomerExitState>(), glm::vec3(3, 0, -12));
  // The plain reference must not be used once the object is destroyed, so the end of the visit is
  // watched through this Ref, which then tests false.
  engine::Ref<engine::GameObject> self = &customer.gameObject();

  ASSERT_TRUE(r.RunUntil([&] { return In<game::MealOrderState>(customer); }));
  r.Run(30);
  EXPECT_TRUE(In<game::MealOrderState>(customer)) << "waits until the plate is on the table";
  EXPECT_TRUE(customer.animationController->animator()->GetBool("SitDown"));

  // A waiter puts a plate down.
  engine::GameObject& plate = r.scene().CreateObject("Plate");
  // The food is a child of the plate, which lets the test see the food hidden while the plate
  // itself stays active.
  engine::GameObject& food = r.scene().CreateObject("Food", &plate.transform());
  customer.food = &plate;
  // The customer waits for this flag. The plate is set first so that EatState finds it when it
  // starts.
  customer.foodOnTheTable = true;
  ASSERT_TRUE(r.RunUntil([&] { return In<game::EatState>(customer); }, 3));
  EXPECT_TRUE(customer.animationController->animator()->GetBool("Eat"));
  ASSERT_TRUE(r.RunUntil([&] { return In<game::PayState>(customer); }, 60));
  EXPECT_FALSE(food.activeSelf()) << "the food on the plate is eaten";
  EXPECT_TRUE(plate.activeSelf()) << "the plate stays until the table is cleaned";
  EXPECT_FALSE(customer.animationController->animator()->GetBool("Eat"));
  ASSERT_EQ(r.manager->payList.size(), 1u);
  EXPECT_EQ(r.manager->payList[0]->ai.Get(), &customer);
  EXPECT_EQ(r.manager->payList[0]->direction, table.indicators.directionPos->position());
  EXPECT_TRUE(table.indicators.moneys->activeSelf());
  // While the payment is open the customer stays seated, and no cleaning job may appear.
  r.Run(10);
  EXPECT_TRUE(r.manager->cleanList.empty());

  customer.payed = true;  // a waiter took the money
  r.Run(1);
  EXPECT_TRUE(In<game::GoSamewhereState>(customer)) << "walking out";
  ASSERT_EQ(r.manager->cleanList.size(), 1u);
  EXPECT_EQ(r.manager->cleanList[0]->table.Get(), &table.gameObject());
  // The job names only the table, since the customer is on its way out and will be gone.
  EXPECT_FALSE(r.manager->cleanList[0]->ai);
  EXPECT_TRUE(r.manager->tables.empty()) << "the table stays taken until it is cleaned";

  ASSERT_TRUE(r.RunUntil([&] { return !self; }, 600)) << "destroyed at the exit";
}

}  // namespace
