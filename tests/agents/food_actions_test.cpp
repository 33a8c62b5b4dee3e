/*
 * Follows food, money and gems through the agents' actions. A chef's held food is copied to a
 * counter slot and joins manager->foods one second later; a waiter puts plates on tables, and the
 * wallet is credited by the tag of the food the waiter holds. Kitchen adds the held food, the
 * wallet and a count of visible objects to the test world. Payment counts at once, while ready
 * food, coin flights and gems take time, so those tests advance the world and check on both sides
 * of the expected moment.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "agents/food_controller.h"
#include "agents/table_controller.h"
#include "economy/game_data.h"
#include "economy/money_controlller.h"
#include "support/game_world.h"

namespace {

using test::World;

// Same rotation, whatever the Euler form it was given in.
bool SameRotation(glm::quat a, glm::vec3 eulerDegrees) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The limit of
  // 0.9999 accepts a difference of about 1.6 degrees. For example, {-180, 180, 180} is a half turn
  // about each axis, which adds up to no turn, so it matches {0, 0, 0}.
  const glm::quat b = engine::EulerToQuat(eulerDegrees);
  return std::abs(glm::dot(a, b)) > 0.9999f;
}

// The test world with helpers for food tests. A fresh one is built for each case in the loops
// below, so used slots, foods and balances do not carry over.
struct Kitchen : World {
  // Gives the agent's model a food object that starts hidden. An active copy therefore shows that
  // the drop itself switched it on. The FoodController is there so that the copy has one to
  // remember its slot.
  engine::GameObject& Held(World::Agent& a, const std::string& name, const std::string& tag) {
    engine::GameObject& o = scene().CreateObject(name, &a.anim->gameObject().transform());
    o.tag(tag);
    o.AddComponent<game::FoodController>();
    o.SetActive(false);
    return o;
  }

  // Counts only objects that are active together with all their parents, so hidden ones are left
  // out. Copies carry the suffix "(Clone)", which tells them apart from the original.
  int CountNamed(const std::string& name) {
    int n = 0;
    for (const auto& o : scene().objects())
      if (o->name() == name && o->activeInHierarchy()) ++n;
    return n;
  }

  // Tests read the totals after the first frame and compare differences, so the balance the wallet
  // starts with does not matter.
  game::GameData& Wallet() {
    engine::GameObject& o = scene().CreateObject("Wallet");
    return o.AddComponent<game::GameData>();
  }
};

TEST(FoodActions, ChefPutsFoodOnTheLowestFreeSlotReadyOneSecondLater) {
  Kitchen k;
  auto chef = k.MakeAgent("Chef", false, true, {0, 0, 0});
  engine::GameObject& pizza = k.Held(chef, "Pizza", "Pizza");
  chef.ai->food = &pizza;
  // With slot 0 taken, the lowest free slot is index 1, which the checks below expect to be filled
  // and marked used.
  k.slots->points[0]->used = true;
  k.Run(1);

  chef.ai->DropTheFood();
  engine::GameObject* copy = chef.ai->lastCounterFood();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Pizza(Clone)");
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->transform().position(), game::PointPosition(*k.slots->points[1]));
  EXPECT_TRUE(SameRotation(copy->transform().rotation(), {-180, 180, 180}));
  EXPECT_TRUE(k.slots->points[1]->used);
  ASSERT_NE(copy->GetComponent<game::FoodController>(), nullptr);
  // The copy keeps a link to its slot, so the slot can be reached from the food.
  EXPECT_EQ(copy->GetComponent<game::FoodController>()->myPoint, k.slots->points[1]);

  // The checks sit close around the second: nothing at 0.95 s, one item at 1.05 s.
  k.RunSeconds(0.95f);
  EXPECT_TRUE(k.manager->foods.empty()) << "not before one second";
  k.RunSeconds(0.1f);
  ASSERT_EQ(k.manager->foods.size(), 1u);
  EXPECT_EQ(k.manager->foods[0].Get(), copy);
}

TEST(FoodActions, TwoQuickDropsBothReachTheCounterList) {
  Kitchen k;
  auto chef = k.MakeAgent("Chef", false, true, {0, 0, 0});
  chef.ai->food = &k.Held(chef, "Fries", "Fry");
  k.Run(1);
  chef.ai->DropTheFood();
  engine::GameObject* first = chef.ai->lastCounterFood();
  k.RunSeconds(0.5f);
  chef.ai->DropTheFood();
  engine::GameObject* second = chef.ai->lastCounterFood();
  // The drops are made at 0 s and 0.5 s, so they are due at about 1 s and 1.5 s. This run ends at
  // 2.1 s, when both must be listed in the order they were dropped; the second drop must not
  // cancel or replace the first.
  k.RunSeconds(1.6f);
  ASSERT_EQ(k.manager->foods.size(), 2u);
  EXPECT_EQ(k.manager->foods[0].Get(), first);
  EXPECT_EQ(k.manager->foods[1].Get(), second);
  EXPECT_TRUE(SameRotation(first->transform().rotation(), {-90, 180, 180}));
}

// The chef leaves within the second after putting food down: picked up (its object hidden),
// its agent switched off, or destroyed. The item still turns ready at one second.
TEST(FoodActions, FoodTurnsReadyEvenWhenTheChefIsGoneWithinTheSecond) {
  // Each entry pairs a name for the failure trace with a lambda. The lambdas capture nothing, so
  // they convert to plain function pointers.
  const std::vector<std::pair<const char*, void (*)(World::Agent&)>> leaves = {
      {"hidden", [](World::Agent& c) { c.ai->gameObject().SetActive(false); }},
      {"disabled", [](World::Agent& c) { c.ai->enabled(false); }},
      {"destroyed", [](World::Agent& c) { c.ai->scene().Destroy(c.ai->gameObject()); }},
  };
  for (const auto& [how, leave] : leaves) {
    SCOPED_TRACE(how);
    Kitchen k;
    auto chef = k.MakeAgent("Chef", false, true, {0, 0, 0});
    chef.ai->food = &k.Held(chef, "Pizza", "Pizza");
    k.Run(1);
    chef.ai->DropTheFood();
    engine::Ref<engine::GameObject> item = chef.ai->lastCounterFood();
    ASSERT_TRUE(item);
    // The chef leaves at 0.3 s. The item must still be missing at 0.9 s and present at 1.1 s, so
    // the delay neither depends on the chef nor gets cut short when the chef goes.
    k.RunSeconds(0.3f);
    leave(chef);
    k.RunSeconds(0.6f);
    EXPECT_TRUE(k.manager->foods.empty()) << "not before one second";
    k.RunSeconds(0.2f);
    ASSERT_EQ(k.manager->foods.size(), 1u);
    EXPECT_EQ(k.manager->foods[0].Get(), item.Get());
  }
}

TEST(FoodActions, WaiterDropTheFoodPlacesNothing) {
  Kitchen k;
  auto waiter = k.MakeAgent("Waiter", true, false, {0, 0, 0});
  // The waiter does hold food, so an empty hand cannot be the reason that nothing is placed.
  waiter.ai->food = &k.Held(waiter, "Fries", "Fry");
  k.Run(1);
  waiter.ai->DropTheFood();
  // Runs longer than the one-second delay, so a late entry in the counter list would show up too.
  k.RunSeconds(1.5f);
  EXPECT_EQ(k.CountNamed("Fries(Clone)"), 0);
  EXPECT_TRUE(k.manager->foods.empty());
  for (auto& slot : k.slots->points) EXPECT_FALSE(slot->used);
}

TEST(FoodActions, PlatesOnTablesAreTurnedByTheirFood) {
  struct Case {
    const char* tag;
    glm::vec3 angles;
  };
  // Burger and sushi share one turn, while fries and pizza have their own. A new food tag needs
  // its own row here.
  for (const Case& c : {Case{"Fry", {-90, 180, 180}}, Case{"Burger", {-90, 0, 0}},
                        Case{"Pizza", {0, 0, 0}}, Case{"Sushi", {-90, 0, 0}}}) {
    Kitchen k;
    auto waiter = k.MakeAgent("Waiter", true, false, {0, 0, 0});
    waiter.ai->food = &k.Held(waiter, "Food", c.tag);
    k.Run(1);
    engine::GameObject* plate = waiter.ai->DropTheFoodForTable({1, 0.5f, 2});
    ASSERT_NE(plate, nullptr) << c.tag;
    EXPECT_TRUE(plate->activeSelf());
    // The plate must have no parent; as a child of the waiter it would move along when the waiter
    // walks away.
    EXPECT_EQ(plate->transform().parent(), nullptr);
    EXPECT_EQ(plate->transform().position(), glm::vec3(1, 0.5f, 2));
    EXPECT_TRUE(SameRotation(plate->transform().rotation(), c.angles)) << c.tag;
  }
}

TEST(FoodActions, LoadTheCoinsCreditsTheWaitersOwnLastFood) {
  Kitchen k;
  auto& wallet = k.Wallet();
  auto waiter = k.MakeAgent("Waiter", true, false, {0, 0, 0});
  engine::GameObject& stack = k.scene().CreateObject("Coins", &waiter.ai->transform());
  auto& coins = stack.AddComponent<game::MoneyControlller>();
  engine::GameObject& coin = k.scene().CreateObject("Coin", &stack.transform());
  // One coin with a flight of 0.5 s and a single jump keeps the animation short enough to see its
  // end below.
  coins.moneys.push_back(&coin.transform());
  coins.cashierPosition = k.cashier;
  coins.durationTime = 0.5f;
  coins.numJumps = 1;
  coins.h = 1.0f;
  waiter.ai->food = &k.Held(waiter, "Sushi", "Sushi");
  auto customer = k.MakeAgent("Customer", false, false, {2, 0, 0});
  customer.ai->food = &k.Held(customer, "Fries", "Fry");  // what the customer ate is irrelevant
  k.Run(1);
  const double before = wallet.totalMoney;

  waiter.ai->LoadTheCoins();
  // The price is added during the call, before any frame runs, so the money does not wait for the
  // coin to land. The sum of 1600 comes from the waiter's sushi; the customer's fries would have
  // given 40.
  EXPECT_EQ(wallet.totalMoney, before + 1600.0f);
  k.RunSeconds(0.6f);
  EXPECT_FALSE(coin.activeSelf()) << "the coin flew to the cashier";
}

TEST(FoodActions, LoadTheCoinsWithoutFoodOrCoinStack) {
  Kitchen k;
  auto& wallet = k.Wallet();
  auto empty = k.MakeAgent("NoPlateYet", true, false, {0, 0, 0});
  auto noStack = k.MakeAgent("NoStack", true, false, {1, 0, 0});
  noStack.ai->food = &k.Held(noStack, "Burger", "Burger");
  k.Run(1);
  const double before = wallet.totalMoney;
  // Without food there is no price, so the total stays the same. The second waiter has food but no
  // coin stack, and the 100 for the burger must still arrive.
  empty.ai->LoadTheCoins();
  EXPECT_EQ(wallet.totalMoney, before);
  noStack.ai->LoadTheCoins();
  EXPECT_EQ(wallet.totalMoney, before + 100.0f) << "no coins to fly, but the payment counts";
}

TEST(FoodActions, OneGemArrivesAfterItsFlightAndLeavesNothingBehind) {
  Kitchen k;
  auto& wallet = k.Wallet();
  auto waiter = k.MakeAgent("Waiter", true, false, {0, 0, 0});
  engine::GameObject& gem = k.scene().CreateTemplate("Gem");
  waiter.ai->GemPrefab = &gem;
  engine::GameObject& camObject = k.scene().CreateObject("Camera");
  camObject.transform().position({0, 10, -10});
  waiter.ai->cam = &camObject.AddComponent<engine::Camera>();
  engine::GameObject& icon = k.scene().CreateObject("GemIcon");
  icon.transform().position({100, 1800, 0});
  waiter.ai->gemTarger = &icon.transform();
  k.Run(1);
  const float before = wallet.totalGem;

  waiter.ai->MoveToGeme();
  EXPECT_EQ(k.CountNamed("Gem(Clone)"), 1);
  // The gem counts on arrival, unlike the coins: nothing is added at 0.25 s, and exactly one gem
  // at 0.35 s.
  k.RunSeconds(0.25f);
  EXPECT_EQ(wallet.totalGem, before);
  k.RunSeconds(0.1f);
  EXPECT_EQ(wallet.totalGem, before + 1.0f);
  // One more frame gives the finished copy time to be removed before the count.
  k.Run(1);
  EXPECT_EQ(k.CountNamed("Gem(Clone)"), 0);
}

// Notes where its object was when the object was destroyed (after the frame's tweens).
class LastPlace : public engine::Component {
 public:
  // The component stores only the pointer, so the vector it points to must stay valid until the
  // object is destroyed.
  explicit LastPlace(glm::vec3* out) : out_(out) {}

 protected:
  void OnDestroy() override { *out_ = transform().position(); }

 private:
  glm::vec3* out_;
};

TEST(FoodActions, TheGemLandsOnTheWorldPointBehindTheGemIconAtTheWaitersDepth) {
  Kitchen k;
  k.Wallet();
  auto waiter = k.MakeAgent("Waiter", true, false, {2, 0, 3});
  waiter.ai->GemPrefab = &k.scene().CreateTemplate("Gem");
  engine::GameObject& camObject = k.scene().CreateObject("Camera");
  // The camera stands at z = -9 and the waiter at z = 3, so the depth expected at the end is 3 -
  // (-9) = 12.
  camObject.transform().position({1, 12, -9});
  camObject.transform().localEulerAngles({25, 0, 0});  // looks down: depth is not distance
  auto& camera = camObject.AddComponent<engine::Camera>();
  waiter.ai->cam = &camera;
  engine::GameObject& icon = k.scene().CreateObject("GemIcon");
  icon.transform().position({150, 1700, 0});  // a screen position, in pixels
  waiter.ai->gemTarger = &icon.transform();
  k.Run(1);
  const glm::vec3 start = waiter.ai->transform().position();

  waiter.ai->MoveToGeme();
  engine::GameObject* gem = k.scene().Find("Gem(Clone)");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->transform().position(), start) << "it leaves from the waiter";
  // The start value lies far from any plausible landing place, so the checks fail if the position
  // is never recorded.
  glm::vec3 landed{-1000.0f};
  // Added to the copy after the flight has begun, because the copy exists only once MoveToGeme has
  // been called. It must be in place before the gem is destroyed.
  gem->AddComponent<LastPlace>(&landed);
  k.RunSeconds(0.4f);
  ASSERT_EQ(k.CountNamed("Gem(Clone)"), 0);

  // Seen through the camera, the gem ends on the icon, as deep in front of the camera as the
  // waiter is ahead of it along z.
  const glm::vec3 seen = camera.WorldToScreenPoint(landed);
  EXPECT_NEAR(seen.x, 150.0f, 0.5f);
  EXPECT_NEAR(seen.y, 1700.0f, 0.5f);
  EXPECT_NEAR(seen.z, start.z - camObject.transform().position().z, 1e-3f);
  EXPECT_GT(glm::length(landed - start), 1.0f) << "it really flew";
}

TEST(FoodActions, EachFoodPaysItsPrice) {
  struct Case {
    const char* tag;
    float price;
  };
  for (const Case& c : {Case{"Fry", 40.0f}, Case{"Burger", 100.0f}, Case{"Pizza", 400.0f},
                        Case{"Sushi", 1600.0f}, Case{"Untagged", 0.0f}}) {
    // The price is checked twice: as the plain lookup and as the amount that LoadTheCoins adds. An
    // unknown tag is worth 0, so even a held plate leaves the wallet unchanged.
    EXPECT_EQ(game::PriceOfFood(c.tag), c.price) << c.tag;
    Kitchen k;
    auto& wallet = k.Wallet();
    auto waiter = k.MakeAgent("Waiter", true, false, {0, 0, 0});
    waiter.ai->food = &k.Held(waiter, "Plate", c.tag);
    k.Run(1);
    const double before = wallet.totalMoney;
    waiter.ai->LoadTheCoins();
    EXPECT_EQ(wallet.totalMoney, before + c.price) << c.tag;
  }
}

TEST(FoodActions, SellectAFoodRegistersAMealAtTheTable) {
  Kitchen k;
  auto customer = k.MakeAgent("Customer", false, false, {0, 0, 0});
  engine::GameObject& tableObject = k.scene().CreateObject("Table");
  auto& table = tableObject.AddComponent<game::TableController>();
  engine::GameObject& spot = k.scene().CreateObject("Spot", &tableObject.transform());
  spot.transform().position({3, 0, 3});
  table.indicators.directionPos = &spot.transform();
  customer.ai->myTable = &table;
  engine::GameObject& burgerRef = k.scene().CreateObject("BurgerRef");
  burgerRef.tag("Burger");
  engine::GameObject& fryRef = k.scene().CreateObject("FryRef");
  fryRef.tag("Fry");
  k.manager->foodTagList = {&fryRef, &burgerRef};
  k.Run(1);
  // The argument is an index into foodTagList, so 1 picks the burger and 0 would pick the fries.
  // The meal takes over the tag of that entry, the world position of the table's directionPos and
  // the customer who ordered.
  customer.ai->SellectAFood(1);
  ASSERT_EQ(k.manager->meals.size(), 1u);
  EXPECT_EQ(k.manager->meals[0]->meal, "Burger");
  EXPECT_EQ(k.manager->meals[0]->direction, glm::vec3(3, 0, 3));
  EXPECT_EQ(k.manager->meals[0]->ai.Get(), customer.ai);
}

}  // namespace

TEST(FoodActions, AWaiterWithoutGemTargetTakesTheScenesCounterAndCamera) {
  Kitchen k;
  engine::GameObject& camObject = k.scene().CreateObject("Camera");
  camObject.tag("MainCamera");
  auto& camera = camObject.AddComponent<engine::Camera>();
  engine::GameObject& icon = k.scene().CreateObject(game::kGemIconName);
  auto waiter = k.MakeAgent("Waiter", true, false, {0, 0, 0});
  auto chef = k.MakeAgent("Chef", false, true, {1, 0, 0});
  // Neither gemTarger nor cam was set by the test. By the end of the first frame the waiter must
  // have found the icon by its name and the camera by its tag.
  k.Run(1);
  EXPECT_EQ(waiter.ai->gemTarger.Get(), &icon.transform());
  EXPECT_EQ(waiter.ai->cam.Get(), &camera);
  EXPECT_FALSE(chef.ai->gemTarger) << "only waiters take gems to the counter";
}
