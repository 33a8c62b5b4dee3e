/*
 * Follows a staff member through being picked up, carried and released. Sellected takes it off its
 * station and gives back the bench or job it held; frames run while it is carried work out which
 * station lies below; DeSellected joins that station or sends the staff member back. A few more
 * frames let the position and the stored roster settle before they are compared. The remaining
 * tests cover the speeds that come with a level and the discarding of a new chef that was not
 * placed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "agents/job_records.h"
#include "kitchen/cook_states.h"
#include "staff_fixture.h"

namespace {

using test::StaffRestaurant;

// A chef without an active order gives a null pointer, which the cast turns into null, so it
// counts as not cooking.
bool Cooking(const game::AI& chef) {
  return dynamic_cast<game::CookState*>(chef.activeOrder.get()) != nullptr;
}

game::AI& OnlyStaff(game::BuildController& station) {
  // ASSERT_EQ cannot be used in a function that returns a value. If the list is empty, at() below
  // throws and the test still fails.
  EXPECT_EQ(station.myStaff.size(), 1u);
  return *station.myStaff.at(0).Get();
}

TEST(StaffPickup, ACookingChefGivesItsBenchBackAtOnceAndTheNextChefTakesIt) {
  StaffRestaurant r;
  auto kitchen = r.MakeKitchen("Fry", 1, {-6, 0, 8});
  game::BenchController& bench = *kitchen.benches[0];
  r.Start();
  game::AI& chef = r.AddChef(*kitchen.station, 1);
  ASSERT_TRUE(r.RunUntil([&] { return Cooking(chef); }));

  r.Drag(chef).Sellected();
  // No frame runs between the pickup and these checks, so the bench, the station link and the
  // orders must all be released inside Sellected.
  EXPECT_FALSE(bench.worker);
  EXPECT_TRUE(bench.prop->activeSelf());
  EXPECT_FALSE(chef.myBuild);
  EXPECT_TRUE(chef.Orders.empty());
  EXPECT_FALSE(r.Drag(chef).used);
  EXPECT_TRUE(r.Drag(chef).drag);

  game::AI& next = r.AddChef(*kitchen.station, 1);
  // A bench that still held the carried chef as its worker would keep the next chef waiting until
  // the limit ran out.
  EXPECT_TRUE(r.RunUntil([&] { return bench.worker.Get() == &next; }, 120));
}

TEST(StaffPickup, AWaiterCarryingAMealPutsItAtTheEndOfTheMealQueue) {
  StaffRestaurant r;
  r.MakeWaiterStation({6, 0, -6});
  game::TableController& first = r.MakeTable({-4, 0, -2});
  game::TableController& second = r.MakeTable({0, 0, -2});
  r.Start();
  game::AI& waiter = r.AddWaiter(1);
  r.Run(2);
  game::AI& served = r.AddCustomer(first);
  game::AI& waiting = r.AddCustomer(second);
  const glm::vec3 at{-4.0f, 0.0f, -2.0f};
  r.manager->SetMeal("Fry", at, served);
  // The pickup below proves something only if the waiter has already taken the meal; otherwise it
  // would still be in the queue and nothing would be handed back.
  ASSERT_TRUE(
      r.RunUntil([&] { return waiter.mealList && waiter.mealList->ai.Get() == &served; }, 10));
  // Added once the waiter is busy, so the queue holds just this meal. The one handed back must
  // then come second, giving waiting, served.
  r.manager->SetMeal("Burger", {0, 0, -2}, waiting);

  r.Drag(waiter).Sellected();
  ASSERT_EQ(r.manager->meals.size(), 2u);
  EXPECT_EQ(r.manager->meals[0]->ai.Get(), &waiting);
  const game::MealList& back = *r.manager->meals[1];
  EXPECT_EQ(back.ai.Get(), &served);
  EXPECT_EQ(back.meal, "Fry");
  EXPECT_EQ(back.direction, at);
  // The waiter's meal record itself stays; only its customer is cleared, so the job is not held by
  // the waiter and the queue at once.
  EXPECT_FALSE(waiter.mealList->ai);
  EXPECT_FALSE(waiter.customerIA);
  EXPECT_TRUE(waiter.Orders.empty());
}

// A job is handed back only while its customer still waits for it: a customer that has its
// food, or has paid and is leaving, would be served or charged twice.
TEST(StaffPickup, AWaiterHandsBackOnlyJobsWhoseCustomerStillWaits) {
  struct Case {
    const char* what;
    bool meal;
    bool done;
    // Expected length of the matching queue after the pickup: 1 if the job was handed back, 0 if
    // it was dropped.
    std::size_t handedBack;
  };
  const Case cases[] = {{"meal, not served", true, false, 1},
                        {"meal, food on the table", true, true, 0},
                        {"payment, not paid", false, false, 1},
                        {"payment, paid and leaving", false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new restaurant for each case keeps the queues from carrying over.
    StaffRestaurant r;
    r.MakeWaiterStation({6, 0, -6});
    game::TableController& table = r.MakeTable({-4, 0, -2});
    r.Start();
    game::AI& waiter = r.AddWaiter(1);
    r.Run(2);
    r.manager->ReOrder(waiter);  // busy, as a waiter that took a job is
    game::AI& customer = r.AddCustomer(table);
    // The job is written straight into the waiter's record instead of going through a queue, and
    // no frame runs before the pickup, so what is in the queue afterwards was put there by the
    // pickup.
    if (c.meal) {
      customer.foodOnTheTable = c.done;
      waiter.mealList->ai = &customer;
    } else {
      customer.payed = c.done;
      waiter.payList->ai = &customer;
    }

    r.Drag(waiter).Sellected();
    EXPECT_EQ((c.meal ? r.manager->meals.size() : r.manager->payList.size()), c.handedBack);
    EXPECT_FALSE(waiter.mealList->ai);
    EXPECT_FALSE(waiter.payList->ai);
  }
}

TEST(StaffLevel, WalkSpeedAndCookTimeComeFromTheTablesCappedAtSix) {
  // entry is the index into the speed tables that the level should lead to: level 3 reads entry 3,
  // while level 9 is capped and reads entry 6.
  struct Case {
    int level;
    bool chef;
    int entry;
  };
  // Level 6 sits exactly on the cap and 9 lies above it; level 9 is tried for both roles, since
  // each could be capped separately.
  for (const Case c : {Case{1, true, 1}, Case{6, true, 6}, Case{9, true, 6}, Case{9, false, 6},
                       Case{3, false, 3}}) {
    SCOPED_TRACE(std::to_string(c.level) + (c.chef ? " chef" : " waiter"));
    StaffRestaurant r;
    auto kitchen = r.MakeKitchen("Fry", 0, {-6, 0, 8});
    auto& waiters = r.MakeWaiterStation({6, 0, -6});
    r.Start();
    game::AI& staff = *game::SpawnStaff(c.chef ? *r.chefTemplate : *r.waiterTemplate,
                                        c.chef ? *kitchen.station : waiters, c.level, {0, 0, 0});
    r.Run(1);
    const auto e = static_cast<std::size_t>(c.entry);
    // Exact float comparison is intended: the speed is the table entry itself, with nothing
    // calculated on the way.
    EXPECT_EQ(staff.navAgent()->speed, r.data->walkSpeedData[e]);
    // A waiter does not cook, so its cook time stays 0 whatever its level.
    EXPECT_EQ(staff.cookTime, c.chef ? r.data->cookSpeedData[e] : 0.0f);
  }
}

TEST(StaffDrag, AChefMovedToAnotherStationLeavesOneRosterAndEntersTheOther) {
  StaffRestaurant r;
  auto fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
  auto burger = r.MakeKitchen("Burger", 0, {6, 0, 8});
  for (auto* station : {fry.station, burger.station}) r.GiveFloor(*station);
  r.GiveRoster(*fry.station, "fry");
  r.GiveRoster(*burger.station, "burger");
  r.store().SetIntList("fry", {2});
  r.Run(2);
  game::AI& chef = OnlyStaff(*fry.station);

  r.Drag(chef).Sellected();
  chef.transform().position({6.0f, 0.8f, 8.0f});  // carried just above the floor
  // One frame over the new station is needed for it to be noticed; released without it, the chef
  // would not yet count as being in its area.
  r.Run(1);
  EXPECT_TRUE(burger.station->arrow->activeSelf());
  EXPECT_TRUE(r.Controller(chef).isArea);
  r.Drag(chef).DeSellected();
  r.RunSeconds(0.05f);

  EXPECT_EQ(chef.myBuild.Get(), burger.station);
  EXPECT_LT(glm::distance(chef.transform().position(), glm::vec3(6.0f, 0.0f, 8.0f)), 0.06f)
      << "put down on the station's floor below where it was let go";
  // The old station's list has to lose the 2 as the new one gains it, or the same chef would come
  // back at both stations on the next load.
  EXPECT_EQ(r.Stored("fry"), std::vector<int>{});
  EXPECT_EQ(r.Stored("burger"), std::vector<int>{2});
  EXPECT_FALSE(burger.station->arrow->activeSelf());
}

TEST(StaffDrag, PickedUpAndReleasedAtItsOwnStationAChefKeepsOneRosterEntry) {
  StaffRestaurant r;
  auto fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
  r.GiveFloor(*fry.station);
  auto& roster = r.GiveRoster(*fry.station, "fry");
  r.store().SetIntList("fry", {1, 4});
  r.RunSeconds(0.1f);
  // The second of the two, level 4, so a change in the order of the list would show as well.
  game::AI& chef = *fry.station->myStaff.at(1).Get();

  r.Drag(chef).Sellected();
  EXPECT_EQ(roster.levels, (std::vector<int>{1, 4}))
      << "kept through the carry, in case the game ends";
  r.Run(1);
  r.Drag(chef).DeSellected();
  r.RunSeconds(0.05f);
  // The entry was kept during the carry, so the release must not simply append: that would give 1,
  // 4, 4.
  EXPECT_EQ(roster.levels, (std::vector<int>{1, 4}));
  EXPECT_EQ(r.Stored("fry"), (std::vector<int>{1, 4}));
  EXPECT_EQ(chef.myBuild.Get(), fry.station);
}

TEST(StaffDrag, AChefReleasedAwayFromAnyStationGoesBackAndRejoinsItsStation) {
  StaffRestaurant r;
  auto fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
  r.GiveFloor(*fry.station);
  r.GiveRoster(*fry.station, "fry");
  r.store().SetIntList("fry", {3});
  r.Run(2);
  game::AI& chef = OnlyStaff(*fry.station);
  const glm::vec3 start = chef.transform().position();

  r.Drag(chef).Sellected();
  // Lit first and then carried off, so the checks below show the highlight being cleared and not
  // merely never set.
  chef.transform().position({-6.0f, 0.0f, 6.0f});  // still over the floor: highlighted
  r.Run(1);
  EXPECT_TRUE(fry.station->arrow->activeSelf());
  chef.transform().position({0.0f, 0.0f, -8.0f});
  r.Run(1);
  EXPECT_FALSE(fry.station->arrow->activeSelf());
  EXPECT_FALSE(r.Controller(chef).isArea);
  r.Drag(chef).DeSellected();
  r.RunSeconds(0.05f);

  // Back to where it was picked up, not to the last spot where a station was below it.
  EXPECT_LT(glm::distance(chef.transform().position(), start), 0.01f);
  EXPECT_EQ(chef.myBuild.Get(), fry.station);
  EXPECT_EQ(r.Stored("fry"), std::vector<int>{3});
}

TEST(StaffDrag, StaffLightUpAndJoinOnlyStationsOfTheirRole) {
  StaffRestaurant r;
  auto fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
  auto& waiters = r.MakeWaiterStation({6, 0, -6});
  for (auto* station : {fry.station, &waiters}) r.GiveFloor(*station);
  r.GiveRoster(*fry.station, "fry");
  r.GiveRoster(waiters, "waiters");
  r.store().SetIntList("fry", {2});
  r.store().SetIntList("waiters", {3});
  r.Run(2);
  game::AI& chef = OnlyStaff(*fry.station);
  ASSERT_EQ(r.manager->waiter.size(), 1u);
  // Waiters are fetched from the manager's list, unlike chefs, which OnlyStaff takes from the
  // station.
  game::AI& waiter = *r.manager->waiter[0].Get();

  // Holds references, so the restaurant and both staff members must outlive the loop.
  struct Case {
    game::AI& staff;
    glm::vec3 over;  // the other role's station
    game::BuildController& own;
  };
  // Both cases share one restaurant, so the chef has to be back in place before the waiter is
  // carried; the stored lists at the end cover both.
  for (const Case& c :
       {Case{chef, {6, 0.8f, -6}, *fry.station}, Case{waiter, {-6, 0.8f, 8}, waiters}}) {
    const glm::vec3 start = c.staff.transform().position();
    r.Drag(c.staff).Sellected();
    c.staff.transform().position(c.over);
    r.Run(1);
    // The other role's station has a floor too, so only the role check can keep it from being
    // taken as the area below.
    EXPECT_FALSE(r.Controller(c.staff).isArea);
    EXPECT_FALSE(fry.station->arrow->activeSelf());
    EXPECT_FALSE(waiters.arrow->activeSelf());
    r.Drag(c.staff).DeSellected();
    r.RunSeconds(0.2f);
    EXPECT_LT(glm::distance(c.staff.transform().position(), start), 0.01f);
    EXPECT_EQ(c.staff.myBuild.Get(), &c.own);
  }
  EXPECT_EQ(r.Stored("fry"), std::vector<int>{2});
  EXPECT_EQ(r.Stored("waiters"), std::vector<int>{3});
}

TEST(StaffDrag, AChefPickedUpOverAnotherStationAndLetGoAwayRejoinsItsOwn) {
  StaffRestaurant r;
  auto fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
  auto pizza = r.MakeKitchen("Pizza", 0, {-6, 0, 2});
  for (auto* station : {fry.station, pizza.station}) r.GiveFloor(*station);
  r.GiveRoster(*fry.station, "fry");
  r.GiveRoster(*pizza.station, "pizza");
  r.store().SetIntList("fry", {4});
  r.Run(2);
  game::AI& chef = OnlyStaff(*fry.station);
  // No frame runs between this move and the pickup, so the chef is lifted while over pizza but
  // still belongs to fry. Its home must come from the station it belongs to, not from the floor
  // below it.
  chef.transform().position({-6.0f, 0.0f, 2.0f});  // crossing the pizza station's floor

  r.Drag(chef).Sellected();
  chef.transform().position({0.0f, 0.8f, -8.0f});
  r.Run(1);
  r.Drag(chef).DeSellected();
  r.RunSeconds(0.05f);
  EXPECT_EQ(chef.myBuild.Get(), fry.station);
  EXPECT_EQ(r.Stored("fry"), std::vector<int>{4});
  // Still empty: being lifted above pizza must not enter the chef there.
  EXPECT_EQ(r.Stored("pizza"), std::vector<int>{});
}

TEST(StaffDrag, AWaiterReleasedAwayFromTheBoardStaysInItsStationsRoster) {
  // Listed again before the release: the waiter's own step put it back on the free list, which
  // writes no roster, before the release records it (nothing orders the two).
  for (const bool listedBeforeRelease : {false, true}) {
    SCOPED_TRACE(listedBeforeRelease ? "listed again before the release" : "not listed");
    StaffRestaurant r;
    auto& waiters = r.MakeWaiterStation({6, 0, -6});
    r.GiveFloor(waiters);
    r.GiveRoster(waiters, "waiters");
    r.store().SetIntList("waiters", {5});
    r.Run(2);
    ASSERT_EQ(r.manager->waiter.size(), 1u);
    game::AI& waiter = *r.manager->waiter[0].Get();

    r.Drag(waiter).Sellected();
    r.Run(1);
    // Puts the waiter on the list before the release does. The release must then still store level
    // 5, and must not list the waiter a second time.
    if (listedBeforeRelease) waiters.AddStaff(waiter, false);
    r.Drag(waiter).DeSellected();
    r.RunSeconds(0.2f);
    EXPECT_EQ(r.Stored("waiters"), std::vector<int>{5});
    EXPECT_EQ(r.manager->waiter.size(), 1u);
  }
}

TEST(StaffDrag, TheFingerSelectablesActionsPickUpAndReleaseTheStaffMember) {
  StaffRestaurant r;
  auto fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
  r.GiveFloor(*fry.station);
  auto& selectable = r.chefTemplate->AddComponent<engine::FingerSelectable>();
  game::DragManager* handle = r.chefTemplate->GetComponent<game::DragManager>();
  // The handle is the template's DragManager, and the copy made below is the one being checked, so
  // copying has to redirect the action to the copy's own DragManager. The method is found by its
  // name as text, so the spelling must match exactly.
  selectable.onSelect.push_back({handle, "Sellected"});
  selectable.onDeselect.push_back({handle, "DeSellected"});
  r.Start();
  // Created after the actions were added to the template, because the copy takes over what the
  // template has at that moment.
  game::AI& chef = r.AddChef(*fry.station, 1);
  r.Run(2);

  chef.gameObject().GetComponent<engine::FingerSelectable>()->Select();
  EXPECT_TRUE(r.Drag(chef).drag);
  EXPECT_FALSE(chef.myBuild);
  chef.gameObject().GetComponent<engine::FingerSelectable>()->Deselect();
  EXPECT_FALSE(r.Drag(chef).drag);
  EXPECT_TRUE(r.Drag(chef).used);
  // Checked without running a frame: joining the station happens during the release itself.
  EXPECT_EQ(chef.myBuild.Get(), fry.station);
}

}  // namespace

namespace {

// A staff member just made from a board icon: new (neither placed nor ever released) and
// following the finger.
game::AI& NewFromTheBoard(StaffRestaurant& r, glm::vec3 at) {
  engine::GameObject& copy = r.scene().Instantiate(*r.chefTemplate, at, test::kNoTurn);
  game::AI& chef = *copy.GetComponent<game::AI>();
  r.Drag(chef).Sellected();
  return chef;
}

TEST(StaffUnDrag, ANewChefJoinsTheStationBelowOrIsDiscarded) {
  for (const bool overStation : {true, false}) {
    SCOPED_TRACE(overStation ? "over the station" : "away from it");
    StaffRestaurant r;
    auto fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
    r.GiveFloor(*fry.station);
    auto& roster = r.GiveRoster(*fry.station, "fry");
    r.Start();
    game::AI& chef = NewFromTheBoard(r, overStation ? glm::vec3(-6, 0, 8) : glm::vec3(0, 0, -8));
    r.Run(1);
    // A Ref turns false once its object is destroyed, so it can still be asked at the end, when
    // the reference to a discarded chef would dangle.
    const engine::Ref<engine::GameObject> object = &chef.gameObject();
    r.Drag(chef).DeSellected();
    // Called after the release, in the same frame; the result says whether the chef found a
    // station.
    const bool placed = r.Controller(chef).UnDrag();

    EXPECT_EQ(placed, overStation);
    // The new chef is recorded at level 1 when placed; a discarded one leaves no entry.
    EXPECT_EQ(roster.levels, overStation ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(object->activeSelf(), overStation);
    // 0.4 s and then 0.2 s more put the two checks on either side of the 0.5 s delay. Until then a
    // discarded chef still exists but is inactive.
    r.RunSeconds(0.4f);
    EXPECT_TRUE(object);
    r.RunSeconds(0.2f);
    EXPECT_EQ(static_cast<bool>(object), overStation);  // a discarded one is gone 0.5 s later
  }
}

}  // namespace
