/*
 * Checks how the manager turns registered jobs into orders for free waiters, and how it hands out
 * free tables and ready food. A test registers cleaning, payment or meal jobs, lists waiters as
 * free and runs frames; the manager then fills a waiter's order queue and job records, which the
 * test reads back. The waiters are kept from acting, so a queue stays as it was dispatched. Jobs,
 * free waiters, tables and foods are all lists on the one manager, so the order of registration
 * matters. The table and food tests mostly call the manager directly.
 */
#include <map>
#include <typeinfo>

#include <gtest/gtest.h>

#include "agents/food_controller.h"
#include "agents/go_samewhere_state.h"
#include "agents/table_controller.h"
#include "service/waiter_states.h"
#include "support/game_world.h"

namespace {

using test::World;

// Holds a pointer because std::type_info cannot be copied. The objects it points to live until the
// program ends.
struct Step {
  const std::type_info* type;
  glm::vec3 target;
};

// The types and targets of an agent's queued orders.
std::vector<Step> Queue(const game::AI& ai) {
  std::vector<Step> steps;
  for (const auto& o : ai.Orders) {
    // Applied to a reference to a polymorphic object, typeid gives the type of the actual state;
    // applied to the pointer it would give only the pointer's own type.
    const game::AIState& task = *o->task;
    steps.push_back({&typeid(task), o->direction});
  }
  return steps;
}

// Compares a whole queue with the wanted one: the same length, then type and target for each
// position. No dispatched order may ask the agent to look at its target.
void ExpectSequence(const game::AI& ai, const std::vector<Step>& want) {
  auto got = Queue(ai);
  // Stops this helper before the loop can index past a shorter queue. It returns only from the
  // helper, so the calling test carries on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    // Compares the type_info objects and not their addresses, since the language does not promise
    // one address per type.
    EXPECT_EQ(*got[i].type, *want[i].type) << "order " << i << ": " << got[i].type->name();
    EXPECT_EQ(got[i].target, want[i].target) << "order " << i;
    EXPECT_FALSE(ai.Orders[i]->lookAtPos) << "order " << i;
  }
}

struct Restaurant : World {
  // A table with a customer sitting at it.
  struct Seat {
    game::TableController* table;
    game::AI* customer;
    glm::vec3 spot;
  };
  // Builds the links a job needs: the table knows its spot through directionPos, and the customer
  // knows its table through myTable. Payments and meals are registered with only a spot and a
  // customer, yet the waiter must end up with the right table.
  Seat MakeSeat(const std::string& name, glm::vec3 spot) {
    engine::GameObject& tableObject = scene().CreateObject(name);
    auto& table = tableObject.AddComponent<game::TableController>();
    engine::GameObject& s = scene().CreateObject(name + "Spot", &tableObject.transform());
    s.transform().position(spot);
    table.indicators.directionPos = &s.transform();
    auto customer = MakeAgent(name + "Customer", false, false, spot + glm::vec3(0, 0, 1));
    customer.ai->myTable = &table;
    return {&table, customer.ai, spot};
  }
  // A free waiter, held out of the world so that it keeps its queue for inspection.
  game::AI* FreeWaiter(const std::string& name) {
    auto w = MakeAgent(name, true, false, {0, 0, 0});
    w.drag->used = false;
    // Listed by hand at the end of the free list, so the order of the calls to this helper is the
    // order in which waiters get jobs.
    manager->waiter.push_back(w.ai);
    return w.ai;
  }
};

const std::type_info& kWalk = typeid(game::GoSamewhereState);

// The meal is registered first and the cleaning second, yet the only waiter gets the cleaning.
TEST(Dispatcher, CleaningGoesBeforeAnOlderMealAndEachJobHasItsSequence) {
  Restaurant r;
  auto seat = r.MakeSeat("Table1", {2, 0, 2});
  game::AI* waiter = r.FreeWaiter("Waiter");
  r.Start();
  r.manager->SetMeal("Pizza", seat.spot, *seat.customer);
  r.manager->AddCleanList(seat.spot, &seat.table->gameObject());
  r.Run(1);

  // An order without a place of its own has the zero vector as its target, written {} here. Each
  // job ends with a walk to the wait point and the closing order.
  ExpectSequence(*waiter, {{&kWalk, seat.spot},
                           {&typeid(game::CleanState), {}},
                           {&kWalk, r.waitPoint->position()},
                           {&typeid(game::WaiterCompletedAllOrder), {}}});
  EXPECT_EQ(waiter->myTable.Get(), seat.table);
  EXPECT_EQ(waiter->cleaned->table.Get(), &seat.table->gameObject());
  // A cleaning job concerns a table only, so no customer is attached to the waiter.
  EXPECT_FALSE(waiter->customerIA);
  EXPECT_TRUE(r.manager->cleanList.empty());
  EXPECT_EQ(r.manager->meals.size(), 1u) << "the meal waits for the next free waiter";
  // Taking a job removes the waiter from the free list, so it cannot be given a second one while
  // it works.
  EXPECT_TRUE(r.manager->waiter.empty());
}

TEST(Dispatcher, PaymentSequence) {
  Restaurant r;
  auto seat = r.MakeSeat("Table1", {2, 0, 2});
  game::AI* waiter = r.FreeWaiter("Waiter");
  r.Start();
  // An older meal competes with the payment here too, and has to lose.
  r.manager->SetMeal("Fry", seat.spot, *seat.customer);
  r.manager->AddPaylistPosition(seat.spot, *seat.customer);
  r.Run(1);
  ExpectSequence(*waiter, {{&kWalk, seat.spot},
                           {&typeid(game::GetPaidState), seat.spot},
                           {&kWalk, r.cashier->position()},
                           {&typeid(game::LoadCoinsState), {}},
                           {&kWalk, r.waitPoint->position()},
                           {&typeid(game::WaiterCompletedAllOrder), {}}});
  EXPECT_EQ(waiter->payList->ai.Get(), seat.customer);
  EXPECT_EQ(waiter->customerIA.Get(), seat.customer);
  EXPECT_EQ(waiter->myTable.Get(), seat.table);
  // Only the record of the job taken is filled; the waiting meal leaves no trace on this waiter.
  EXPECT_FALSE(waiter->mealList->ai);
}

TEST(Dispatcher, MealSequenceTakesACounterPointAndTheTablesCurrentSpot) {
  Restaurant r;
  auto seat = r.MakeSeat("Table1", {2, 0, 2});
  game::AI* waiter = r.FreeWaiter("Waiter");
  // With the first point held, the pool's lowest free point is the second, so the walk to the
  // counter must go to points[1].
  r.counter->points[0]->used = true;
  r.Start();
  r.manager->SetMeal("Sushi", seat.spot, *seat.customer);
  // The table's spot moved after the job was registered: the walk uses where it is now.
  seat.table->indicators.directionPos->position({2, 0, 4});
  r.Run(1);
  // Only the walk to the table follows the moved spot, (2, 0, 4). The take and drop orders keep
  // the spot given at registration, (2, 0, 2).
  ExpectSequence(*waiter, {{&kWalk, game::PointPosition(*r.counter->points[1])},
                           {&typeid(game::TakePlateState), seat.spot},
                           {&kWalk, {2, 0, 4}},
                           {&typeid(game::DropPlateState), seat.spot},
                           {&kWalk, r.waitPoint->position()},
                           {&typeid(game::WaiterCompletedAllOrder), {}}});
  // The waiter shares the pool's own point object and not a copy, so clearing used through it
  // frees the point for others.
  EXPECT_EQ(waiter->plateTablePointData, r.counter->points[1]);
  EXPECT_TRUE(r.counter->points[1]->used);
  EXPECT_EQ(waiter->foodTag, "Sushi");
  EXPECT_EQ(waiter->mealList->ai.Get(), seat.customer);
}

// Two jobs and two free waiters are ready together, but the first frame serves only the first
// pair: the oldest payment goes to the waiter listed first. The second pair waits for the next
// frame.
TEST(Dispatcher, OneJobPerFrameToTheFirstFreeWaiterOldestFirst) {
  Restaurant r;
  auto one = r.MakeSeat("Table1", {2, 0, 2});
  auto two = r.MakeSeat("Table2", {-2, 0, 2});
  game::AI* first = r.FreeWaiter("First");
  game::AI* second = r.FreeWaiter("Second");
  r.Start();
  r.manager->AddPaylistPosition(one.spot, *one.customer);
  r.manager->AddPaylistPosition(two.spot, *two.customer);
  r.Run(1);
  EXPECT_EQ(first->payList->ai.Get(), one.customer);
  EXPECT_TRUE(second->Orders.empty());
  ASSERT_EQ(r.manager->waiter.size(), 1u);
  r.Run(1);
  EXPECT_EQ(second->payList->ai.Get(), two.customer);
  EXPECT_TRUE(r.manager->waiter.empty());
}

TEST(Dispatcher, WithoutFreeWaitersJobsPileUpInOrder) {
  Restaurant r;
  auto one = r.MakeSeat("Table1", {2, 0, 2});
  auto two = r.MakeSeat("Table2", {-2, 0, 2});
  r.Start();
  r.manager->SetMeal("Fry", one.spot, *one.customer);
  r.manager->SetMeal("Burger", two.spot, *two.customer);
  r.manager->AddPaylistPosition(two.spot, *two.customer);
  // Frames without a free waiter must neither drop nor reorder the waiting jobs.
  r.Run(5);
  ASSERT_EQ(r.manager->meals.size(), 2u);
  EXPECT_EQ(r.manager->meals[0]->meal, "Fry");
  EXPECT_EQ(r.manager->meals[1]->meal, "Burger");
  EXPECT_EQ(r.manager->payList.size(), 1u);

  game::AI* waiter = r.FreeWaiter("Late");
  r.Run(1);
  EXPECT_EQ(waiter->payList->ai.Get(), two.customer) << "payment before the older meals";
}

TEST(Dispatcher, CleaningBeforePaymentBeforeMealWhateverTheirAge) {
  Restaurant r;
  auto meal = r.MakeSeat("Table1", {2, 0, 2});
  auto pay = r.MakeSeat("Table2", {-2, 0, 2});
  auto clean = r.MakeSeat("Table3", {0, 0, 6});
  r.Start();
  // Registered oldest first: the meal, then the payment, then the cleaning.
  r.manager->SetMeal("Burger", meal.spot, *meal.customer);
  r.manager->AddPaylistPosition(pay.spot, *pay.customer);
  r.manager->AddCleanList(clean.spot, &clean.table->gameObject());
  // Nobody is free during these frames, so all three jobs are waiting together before the first
  // waiter appears.
  r.Run(3);

  struct Case {
    const char* waiter;
    const std::type_info* job;  // the job's second order: what the waiter does there
    glm::vec3 target;           // where its first walk goes
  };
  // The list is built once, before any waiter joins. The meal's first walk goes to a counter point
  // and not to the table, and since the other two jobs take no counter point, it is still
  // points[0].
  for (const Case& c :
       {Case{"First", &typeid(game::CleanState), clean.spot},
        Case{"Second", &typeid(game::GetPaidState), pay.spot},
        Case{"Third", &typeid(game::TakePlateState), game::PointPosition(*r.counter->points[0])}}) {
    // Each waiter joins alone and gets one frame, so it takes whichever waiting job ranks highest
    // at that moment.
    game::AI* waiter = r.FreeWaiter(c.waiter);
    r.Run(1);
    // The next lines read the first two orders, so a shorter queue has to end the test here.
    ASSERT_GE(waiter->Orders.size(), 2u) << c.waiter;
    const game::AIState& second = *waiter->Orders[1]->task;
    EXPECT_EQ(typeid(second), *c.job) << c.waiter;
    EXPECT_EQ(waiter->Orders[0]->direction, c.target) << c.waiter;
  }
  EXPECT_TRUE(r.manager->cleanList.empty());
  EXPECT_TRUE(r.manager->payList.empty());
  EXPECT_TRUE(r.manager->meals.empty());
}

TEST(Dispatcher, GetTableTakesAnyFreeTableAtRandom) {
  Restaurant r;
  std::vector<game::TableController*> tables;
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 spot{2.0f * static_cast<float>(i), 0.0f, 2.0f};
    tables.push_back(r.MakeSeat("Table" + std::to_string(i), spot).table);
  }
  r.Start();

  // Each table should come up about 200 times. The tolerance of 0.06 is 36 draws, so 164 to 236
  // pass; that is about three standard deviations, as sqrt(600 * 1/3 * 2/3) is about 11.5.
  const int draws = 600;
  std::map<game::TableController*, int> taken;
  for (int i = 0; i < draws; ++i) {
    // GetTable removes what it returns, so without this refill the list would be empty after three
    // draws.
    r.manager->tables.clear();  // the same three free tables, in the same order, each time
    for (auto* t : tables) r.manager->SetTable(*t);
    game::TableController* t = r.manager->GetTable();
    ASSERT_NE(t, nullptr);
    ++taken[t];
    ASSERT_EQ(r.manager->tables.size(), 2u);
    EXPECT_EQ(std::count(r.manager->tables.begin(), r.manager->tables.end(),
                         engine::Ref<game::TableController>(t)),
              0)
        << "the table taken is no longer free";
  }
  for (auto* t : tables)
    EXPECT_NEAR(static_cast<double>(taken[t]) / draws, 1.0 / 3.0, 0.06) << t->gameObject().name();
}

TEST(Dispatcher, GetFoodOnListTakesTheOldestItemOfExactlyThatTag) {
  Restaurant r;
  r.Start();
  std::vector<engine::GameObject*> items;
  for (const char* tag : {"Fry", "Burger", "Fry"}) {
    engine::GameObject& o = r.scene().CreateObject(std::string("Item") + tag);
    o.tag(tag);
    // The slots are handed out from the lowest free one, so item i holds slot i and the checks
    // below can use the same index for both.
    o.AddComponent<game::FoodController>().myPoint = r.slots->GetPost();
    r.manager->foods.push_back(&o);
    items.push_back(&o);
  }
  EXPECT_EQ(r.manager->GetFoodOnList("fry"), nullptr) << "tags match case-sensitively";
  EXPECT_EQ(r.manager->GetFoodOnList("Pizza"), nullptr);
  // A tag without a match must leave the list as it was.
  EXPECT_EQ(r.manager->foods.size(), 3u);

  EXPECT_EQ(r.manager->GetFoodOnList("Fry"), items[0]);
  EXPECT_FALSE(r.slots->points[0]->used) << "its counter slot is free again";
  EXPECT_TRUE(r.slots->points[2]->used);
  // The later item with the same tag stays, and the rest keep their order, so the next call for
  // Fry would get items[2].
  ASSERT_EQ(r.manager->foods.size(), 2u);
  EXPECT_EQ(r.manager->foods[0].Get(), items[1]);
  EXPECT_EQ(r.manager->foods[1].Get(), items[2]);
}

TEST(Dispatcher, GetTableTakesTheOnlyFreeTable) {
  Restaurant r;
  auto seat = r.MakeSeat("Table1", {2, 0, 2});
  r.Start();
  r.manager->SetTable(*seat.table);
  EXPECT_EQ(r.manager->GetTable(), seat.table);
  EXPECT_TRUE(r.manager->tables.empty());
  // With no table free the result is null, so a caller has to check it.
  EXPECT_EQ(r.manager->GetTable(), nullptr);
}

// Start is never called here: construction alone makes the manager the instance. A second manager
// built while the first is alive does not replace it.
TEST(Dispatcher, RegistersFromItsConstructorAndKeepsALiveOne) {
  Restaurant r;
  EXPECT_EQ(game::TableManager::Instance(), r.manager);
  game::TableManager second;
  EXPECT_EQ(game::TableManager::Instance(), r.manager);
}

// There are two ways onto the free list: the table's addToList flag and an AddChair beside it.
// Plain uses the first, Both uses both and Locked only the second, so after the start the list
// holds 1 + 2 + 0 = 3 entries.
TEST(Tables, RegisterAsFreeWhenCreatedAndEachTimeUnlocked) {
  World world;
  engine::GameObject& plain = world.scene().CreateObject("Plain");
  plain.AddComponent<game::TableController>().addToList = true;
  engine::GameObject& both = world.scene().CreateObject("Both");
  auto& bothTable = both.AddComponent<game::TableController>();
  bothTable.addToList = true;
  both.AddComponent<game::AddChair>();
  engine::GameObject& locked = world.scene().CreateObject("Locked");
  auto& lockedTable = locked.AddComponent<game::TableController>();
  locked.AddComponent<game::AddChair>();
  // Switched off before the start, so its AddChair has not listed the table when the first counts
  // are taken.
  locked.SetActive(false);
  world.Start();

  auto count = [&](game::TableController* t) {
    return std::count(world.manager->tables.begin(), world.manager->tables.end(),
                      engine::Ref<game::TableController>(t));
  };
  EXPECT_EQ(world.manager->tables.size(), 3u);
  EXPECT_EQ(count(&bothTable), 2) << "offered twice: it can go to two customers";
  EXPECT_EQ(count(&lockedTable), 0);

  locked.SetActive(true);
  EXPECT_EQ(count(&lockedTable), 1);
  // Switching the table off does not take its entry back, and switching it on adds another, so the
  // count goes from 1 to 2.
  locked.SetActive(false);
  locked.SetActive(true);
  EXPECT_EQ(count(&lockedTable), 2);
}

}  // namespace
