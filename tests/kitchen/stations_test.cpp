/*
 * Runs small kitchens frame by frame and checks how stations, benches and chefs pass work between
 * them. A station lists its idle staff; a bench takes a chef off that list, holds it as its worker
 * while it walks and cooks, and lets go when the cooking ends, so the next idle chef can start
 * while the first still carries its food. After the drop the chef returns to the list. The kitchen
 * tests build a restaurant, call Start, add the chefs and then run until a condition holds,
 * because hand-outs happen inside frames and not at the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "kitchen/cook_states.h"
#include "kitchen/staff_roster.h"
#include "support/game_world.h"

namespace {

using test::Restaurant;

// False both for a chef with no active order, as the cast of null gives null, and for one that is
// walking or dropping food.
bool Cooking(const game::AI& chef) {
  return dynamic_cast<game::CookState*>(chef.activeOrder.get()) != nullptr;
}

// Compares identity and order, not just membership; an empty expected list means that nobody is
// idle.
bool Lists(const game::BuildController& station, std::vector<const game::AI*> expected) {
  std::vector<const game::AI*> actual;
  for (const auto& r : station.myStaff) actual.push_back(r.Get());
  return actual == expected;
}

// A roster that counts what the station tells it.
class CountingRoster : public engine::Behaviour, public game::StaffRoster {
 public:
  // Both lists keep levels in call order, so {4, 2} tells that the level 4 chef was reported
  // before the level 2 one.
  void AddStaff(game::ChefController& t) override { added.push_back(t.level); }
  void RemoveStaff(game::ChefController& t) override { removed.push_back(t.level); }
  std::size_t StaffCount() const override { return added.size() - removed.size(); }
  std::vector<int> added;
  std::vector<int> removed;
};

TEST(Bench, TheFirstIdleChefGetsItAndTheSecondOnlyAfterTheFirstHasCooked) {
  Restaurant r;
  auto kitchen = r.MakeKitchen("Fry", 1, {-6, 0, 8});
  r.Start();
  game::AI& first = r.AddChef(*kitchen.station, 1);
  game::AI& second = r.AddChef(*kitchen.station, 1);
  game::BenchController& bench = *kitchen.benches[0];

  ASSERT_TRUE(r.RunUntil([&] { return static_cast<bool>(bench.worker); }));
  EXPECT_EQ(bench.worker.Get(), &first);
  EXPECT_EQ(first.bench.Get(), &bench);
  // Being given work takes the first chef off the idle list, which is what keeps it from being
  // given more.
  EXPECT_TRUE(Lists(*kitchen.station, {&second}));
  // The whole cycle is still queued at the moment of the hand-out; the queue shrinks as the chef
  // starts each order.
  EXPECT_EQ(first.Orders.size(), 5u);

  ASSERT_TRUE(r.RunUntil([&] { return Cooking(first); }));
  bool firstCooked = false;
  ASSERT_TRUE(r.RunUntil([&] {
    // Not cooking is also true on the way to the bench, so the queue tells the two apart: it
    // starts at five and is down to two when the cooking ends. This runs before the check of the
    // worker, so a handover in the same frame still counts.
    if (!Cooking(first) && first.Orders.size() < 3) firstCooked = true;
    if (bench.worker.Get() == &second) return true;
    // The bench may stand free for a while between the two chefs.
    EXPECT_TRUE(bench.worker.Get() == &first || !bench.worker) << "no one else holds the bench";
    return false;
  }));
  EXPECT_TRUE(firstCooked) << "the second chef got the bench before the first finished cooking";
  // The first chef is still on its round and the second has just been taken, so neither is idle.
  EXPECT_TRUE(Lists(*kitchen.station, {}));
}

TEST(Bench, OneIdleChefIsTakenByExactlyOneOfTwoFreeBenches) {
  Restaurant r;
  auto kitchen = r.MakeKitchen("Burger", 2, {-6, 0, 8});
  r.Start();
  game::AI& chef = r.AddChef(*kitchen.station, 1);
  ASSERT_TRUE(r.RunUntil([&] { return kitchen.benches[0]->worker || kitchen.benches[1]->worker; }));
  // Further frames give the other bench its chance to take the same chef.
  r.Run(3);
  const int held = (kitchen.benches[0]->worker ? 1 : 0) + (kitchen.benches[1]->worker ? 1 : 0);
  EXPECT_EQ(held, 1);
  // One hand-out queues five orders, and the active one makes six at most; a second hand-out would
  // bring the sum to more than six.
  EXPECT_EQ(chef.Orders.size() + (chef.activeOrder ? 1u : 0u) <= 6u, true);
}

TEST(Bench, IsFreedWhenTheCookingEndsWhileTheChefStillCarriesTheFood) {
  Restaurant r;
  auto kitchen = r.MakeKitchen("Fry", 1, {-6, 0, 8});
  r.Start();
  game::AI& chef = r.AddChef(*kitchen.station, 2);
  game::BenchController& bench = *kitchen.benches[0];
  auto* anim = chef.animationController.Get();
  ASSERT_TRUE(r.RunUntil([&] { return Cooking(chef); }));
  EXPECT_TRUE(anim->animator()->GetBool("ShakeShake"));
  EXPECT_FALSE(bench.prop->activeSelf()) << "the frying pose hides the bench's prop";
  EXPECT_EQ(bench.worker.Get(), &chef);

  ASSERT_TRUE(r.RunUntil([&] { return !Cooking(chef); }));
  EXPECT_FALSE(bench.worker) << "the bench is free as soon as the cooking ends";
  // The walk to the counter is already the active order, so it is not in this count.
  EXPECT_EQ(chef.Orders.size(), 2u) << "the drop and the walk back are still to come";
  EXPECT_EQ(chef.food.Get(), anim->cips.Get());
  EXPECT_TRUE(chef.food->activeSelf()) << "the chef carries the food to the counter";
  EXPECT_TRUE(anim->animator()->GetBool("HavePlate"));
  EXPECT_FALSE(anim->animator()->GetBool("ShakeShake"));
  EXPECT_TRUE(bench.prop->activeSelf());
  // The manager lists food once it is dropped on the counter, not while it is carried.
  EXPECT_TRUE(r.manager->foods.empty());
}

TEST(CookingCycle, FoodReachesTheCounterAndTheChefComesBackForMore) {
  Restaurant r;
  auto kitchen = r.MakeKitchen("Pizza", 1, {-6, 0, 8});
  r.Start();
  game::AI& chef = r.AddChef(*kitchen.station, 6);
  ASSERT_TRUE(r.RunUntil([&] { return !r.manager->foods.empty(); }));
  // Read in the frame of the drop, when this can only be the first item.
  engine::GameObject* item = r.manager->foods[0].Get();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->tag(), "Pizza");
  EXPECT_TRUE(item->activeSelf());
  EXPECT_TRUE(r.slots->points[0]->used);
  EXPECT_FALSE(chef.food->activeSelf()) << "the chef's hands are empty after the drop";

  // Back at the station's area the chef turns idle, rejoins the list and a bench takes it again.
  ASSERT_TRUE(r.RunUntil([&] { return r.manager->foods.size() == 2; }));
  // The only chef made both items, so it went through a whole cycle and kept its station.
  EXPECT_EQ(chef.myBuild.Get(), kitchen.station);
}

TEST(CookState, EndsOnTheFirstUpdateAfterTheTimeAndLeavesABenchOfAPickedUpChefAlone) {
  Restaurant r;
  auto kitchen = r.MakeKitchen("Sushi", 1, {-6, 0, 8});
  game::BenchController& bench = *kitchen.benches[0];
  bench._buildController = nullptr;  // this bench hands out no work of its own here
  r.Start();
  game::AI& chef = r.AddChef(*kitchen.station, 1);
  // Lets the chef settle into its idle order before the test replaces it by hand.
  r.Run(2);
  chef.bench = &bench;
  auto* animator = chef.animationController->animator();

  struct Case {
    float cookTime;
    bool hasStation;
    // Zero and negative times end on the first update. With frames of a sixtieth of a second, 0.04
    // is passed after three frames (0.05), and the fourth update ends the state.
    int updatesToEnd;
  };
  for (const Case c :
       {Case{0.0f, true, 1}, Case{-1.0f, true, 1}, Case{0.04f, true, 4}, Case{0.04f, false, 4}}) {
    SCOPED_TRACE(testing::Message() << "cook time " << c.cookTime << ", station " << c.hasStation);
    chef.cookTime = c.cookTime;
    // A null station stands for a chef that was picked up.
    chef.myBuild = c.hasStation ? kitchen.station : nullptr;
    auto state = std::make_shared<game::CookState>();
    chef.stateMachine()->ChangeState(state);
    // The test sets the active order itself, because the loop below sees the end by this very
    // object no longer being active.
    chef.activeOrder = state;
    // Pose and food are set on entering the state, before a frame runs, and also in the case
    // without a station.
    EXPECT_TRUE(animator->GetBool("Susi"));
    EXPECT_EQ(chef.food.Get(), chef.animationController->susi.Get());
    // Set after the state was entered, so that only its end can clear it.
    bench.worker = &chef;
    int frames = 0;
    // The cap turns a state that never ends into a failed count instead of a hang.
    while (chef.activeOrder == state && frames < 100) {
      r.Run(1);
      ++frames;
    }
    EXPECT_EQ(frames, c.updatesToEnd);
    EXPECT_EQ(static_cast<bool>(bench.worker), !c.hasStation);
    EXPECT_FALSE(animator->GetBool("Susi"));
    EXPECT_FALSE(chef.food->activeSelf()) << "with nothing queued the food is not shown";
  }
}

TEST(CookState, FirstInstanceIsKeptButEveryBenchMakesItsOwn) {
  auto instance = game::CookState::Instance();
  EXPECT_EQ(game::CookState::Instance(), instance);
  auto another = std::make_shared<game::CookState>();
  // A state built directly is neither the shared one nor takes its place.
  EXPECT_NE(another, instance);
  EXPECT_EQ(game::CookState::Instance(), instance);
}

TEST(Station, AddStaffOfAMemberAlreadyListedLeavesTheRosterAlone) {
  Restaurant r;
  auto kitchen = r.MakeKitchen("Fry", 1, {-6, 0, 8});
  // Added before Start, after which the station must have found it.
  auto& roster = kitchen.station->gameObject().AddComponent<CountingRoster>();
  r.Start();
  ASSERT_EQ(kitchen.station->roster(), &roster);
  game::AI& chef = r.AddChef(*kitchen.station, 3);
  EXPECT_TRUE(roster.added.empty()) << "a restored chef is not recorded again";
  kitchen.station->AddStaff(chef, true);
  EXPECT_TRUE(roster.added.empty()) << "already on the list: nothing at all happens";
  kitchen.station->RemoveStaff(chef);
  // Off the list again, the chef counts as new, and the true argument has its level recorded.
  kitchen.station->AddStaff(chef, true);
  EXPECT_EQ(roster.added, std::vector<int>{3});
  EXPECT_TRUE(Lists(*kitchen.station, {&chef}));
}

TEST(Station, DeleteStaffRemovesTheLevelOfABusyChefToo) {
  Restaurant r;
  auto kitchen = r.MakeKitchen("Fry", 1, {-6, 0, 8});
  auto& roster = kitchen.station->gameObject().AddComponent<CountingRoster>();
  r.Start();
  game::AI& idle = r.AddChef(*kitchen.station, 2);
  game::AI& busy = r.AddChef(*kitchen.station, 4);
  kitchen.station->RemoveStaff(busy);  // as a bench does when it gives it work
  kitchen.station->DeleteStaff(&busy);
  kitchen.station->DeleteStaff(&idle);
  // Null is ignored: the roster below shows two removals, not three.
  kitchen.station->DeleteStaff(nullptr);
  // Taking a chef off the idle list alone reports nothing, so each level appears once, from
  // DeleteStaff.
  EXPECT_EQ(roster.removed, (std::vector<int>{4, 2}));
  EXPECT_TRUE(Lists(*kitchen.station, {}));
}

TEST(Station, TheWaitersStationListsItsIdleStaffWithTheDispatcher) {
  Restaurant r;
  auto& station = r.MakeWaiterStation({6, 0, -6});
  auto& roster = station.gameObject().AddComponent<CountingRoster>();
  r.Start();
  game::AI& waiter = r.AddWaiter(2);
  ASSERT_EQ(r.manager->waiter.size(), 1u);
  EXPECT_EQ(r.manager->waiter[0].Get(), &waiter);
  station.AddStaff(waiter, true);
  EXPECT_EQ(r.manager->waiter.size(), 1u);
  // Waiters are listed with the manager, never in the station's own list here.
  EXPECT_TRUE(station.myStaff.empty());
  station.RemoveStaff(waiter);
  EXPECT_TRUE(r.manager->waiter.empty());
  // With false the waiter is listed but not recorded, which is why added stays empty to the end.
  station.AddStaff(waiter, false);
  station.DeleteWaiterStaff(&waiter);
  EXPECT_TRUE(r.manager->waiter.empty());
  EXPECT_EQ(roster.removed, std::vector<int>{2});
  EXPECT_TRUE(roster.added.empty());
}

TEST(Bench, EachEnablingAddsItsFoodToTheOrderableList) {
  Restaurant r;
  auto kitchen = r.MakeKitchen("Fry", 2, {-6, 0, 8});
  r.Start();
  EXPECT_EQ(r.manager->foodTagList.size(), 2u);
  kitchen.benches[0]->gameObject().SetActive(false);
  kitchen.benches[0]->gameObject().SetActive(true);
  // Disabling takes no entry away, so two benches and one more enabling make three entries.
  ASSERT_EQ(r.manager->foodTagList.size(), 3u);
  for (const auto& entry : r.manager->foodTagList) EXPECT_EQ(entry->tag(), "Fry");
}

TEST(Bench, PassesOverAChefThatHasNoCurrentOrderYet) {
  Restaurant r;
  auto kitchen = r.MakeKitchen("Fry", 1, {-6, 0, 8});
  r.Start();
  game::AI& chef = r.AddChef(*kitchen.station, 1);  // its first frame has not come yet
  ASSERT_FALSE(chef.activeOrder);
  // Called directly to reach the moment before the chef's first frame, which the normal run would
  // pass over.
  kitchen.benches[0]->SetStaff();
  EXPECT_FALSE(kitchen.benches[0]->worker);
  EXPECT_TRUE(chef.Orders.empty());
  EXPECT_TRUE(r.RunUntil([&] { return kitchen.benches[0]->worker.Get() == &chef; }, 60));
}

}  // namespace

namespace {

TEST(Bench, StartsNoCycleWhileItsFoodFillsItsShareOfTheCounter) {
  Restaurant r;
  auto kitchen = r.MakeKitchen("Fry", 1, {-6, 0, 8});
  r.MakeKitchen("Burger", 1, {2, 0, 8});  // two foods on the menu: three of the six slots each
  r.Start();
  // Puts items straight on the manager's list without taking a counter slot; the tag decides whose
  // share they fill.
  auto ready = [&r](const char* tag, int count) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject& item = r.scene().CreateObject("Ready");
      item.tag(tag);
      r.manager->foods.push_back(&item);
    }
  };
  ready("Fry", 3);
  game::AI& chef = r.AddChef(*kitchen.station, 1);
  r.RunSeconds(2.0f);
  EXPECT_FALSE(kitchen.benches[0]->worker);
  EXPECT_TRUE(Lists(*kitchen.station, {&chef}));

  // The call also takes the item off the list: two Fry items are left, below the share of three.
  ASSERT_NE(r.manager->GetFoodOnList("Fry"), nullptr);  // a waiter takes one
  ready("Burger", 6);  // other foods, however many, do not hold this bench back
  EXPECT_TRUE(r.RunUntil([&] { return kitchen.benches[0]->worker.Get() == &chef; }, 30));
}

// A bench that found the counter full remembers it, and must notice each way the counter can
// make room: the idle chef is sent off in the very next frame, as when every frame counted.
TEST(Bench, WaitingForRoomTakesTheIdleChefInTheFrameAfterTheCounterMakesRoom) {
  struct Case {
    const char* change;
    std::function<void(Restaurant&, game::AI&)> makeRoom;
  };
  // Only the first change goes through a method of the manager; the others alter the list, the
  // item or the slots directly, so the bench cannot count on being told.
  const Case cases[] = {
      {"a waiter takes an item", [](Restaurant& r, game::AI&) { r.manager->GetFoodOnList("Fry"); }},
      {"an item is destroyed",
       [](Restaurant& r, game::AI&) { r.scene().Destroy(*r.manager->foods.front().Get()); }},
      {"an item is taken off the list by hand",
       [](Restaurant& r, game::AI&) { r.manager->foods.pop_back(); }},
      {"the counter gets more slots",
       [](Restaurant&, game::AI& chef) {
         // Six slots become eight, so the share of each of the two foods rises from three to four.
         for (int i = 0; i < 2; ++i)
           chef.dropFoodPoint->points.push_back(std::make_shared<game::PointsData>());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Restaurant r;
    auto kitchen = r.MakeKitchen("Fry", 1, {-6, 0, 8});
    r.MakeKitchen("Burger", 1, {2, 0, 8});  // two foods on the menu: three of the six slots each
    r.Start();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& item = r.scene().CreateObject("Ready");
      item.tag("Fry");
      r.manager->foods.push_back(&item);
    }
    game::AI& chef = r.AddChef(*kitchen.station, 1);
    // Long enough for the bench to have found the counter full with the chef idle.
    r.RunSeconds(1.0f);
    ASSERT_FALSE(kitchen.benches[0]->worker);
    ASSERT_TRUE(Lists(*kitchen.station, {&chef}));
    r.Run(1);  // one more frame of waiting with nothing changed
    ASSERT_FALSE(kitchen.benches[0]->worker);

    c.makeRoom(r, chef);
    r.Run(1);
    EXPECT_EQ(kitchen.benches[0]->worker.Get(), &chef);
  }
}

}  // namespace
