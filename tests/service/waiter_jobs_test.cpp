#include <gtest/gtest.h>

#include <memory>

#include "economy/money_controlller.h"
#include "service/customer_states.h"
#include "service/waiter_states.h"
#include "support/game_world.h"

namespace {

using test::Restaurant;

// Looks at the active order alone: a state still waiting in the queue gives false, and so does a
// waiter with no active order.
template <class S>
bool In(const game::AI& agent) {
  return dynamic_cast<S*>(agent.activeOrder.get()) != nullptr;
}

// An order that ends at its first update.
class OneStep : public game::AIState {
 public:
  void EnterState(game::AI&) override {}
  void ExitState(game::AI&) override {}
  void UpdateState(game::AI& owner) override { owner.OrderIsDone(); }
};

// A restaurant with one waiter at its station, a table and its seated customer. The job states
// are queued on the waiter directly, without the walks between them.
struct Service : Restaurant {
  Service() {
    MakeWaiterStation({6, 0, -6});
    table = &MakeTable({0, 0, -4});
    Start();
    waiter = &AddWaiter(1);
    anim = waiter->animationController.Get();
    customer = &Customer(*table);
    // The list is cleared after these frames, not before, because the station may list the idle
    // waiter while they run.
    Run(2);
    manager->waiter.clear();  // the dispatcher hands out nothing here
  }

  // The manager's table list holds the free tables, so the table must be in it before and is taken
  // out as the customer sits down. The Clean tests rely on this: the list stays empty until a
  // finished cleaning puts the table back.
  game::AI& Customer(game::TableController& at) {
    EXPECT_NE(std::find(manager->tables.begin(), manager->tables.end(), &at),
              manager->tables.end());
    std::erase(manager->tables, &at);
    return AddCustomer(at);
  }

  // An item of tag on the counter, ready for waiters.
  engine::GameObject& Ready(const std::string& tag) {
    engine::GameObject& item = scene().CreateObject(tag + " item");
    item.tag(tag);
    auto& marker = item.AddComponent<game::FoodController>();
    // The item occupies a real counter slot, so that taking it has a slot to free.
    marker.myPoint = slots->GetPost();
    // The order of the calls to Ready is the order in this list, which decides the item taken when
    // two have the same tag.
    manager->foods.push_back(&item);
    return item;
  }

  // Queues taking and dropping a plate for one customer. No frame runs inside, so the customer and
  // table set after the orders are in place before either state is updated. An item of the tag has
  // to be made with Ready, or the first state waits without end.
  void Meal(const std::string& tag, game::AI& to) {
    waiter->foodTag = tag;
    waiter->plateTablePointData = counter->GetPost();
    waiter->AddOrder(std::make_shared<game::TakePlateState>(), glm::vec3(0.0f));
    waiter->AddOrder(std::make_shared<game::DropPlateState>(), glm::vec3(0.0f));
    waiter->customerIA = &to;
    waiter->myTable = to.myTable;
    waiter->mealList->ai = &to;
  }

  double Money() const { return wallet->totalMoney; }

  game::TableController* table = nullptr;
  game::AI* waiter = nullptr;
  game::AnimationController* anim = nullptr;
  game::AI* customer = nullptr;
};

TEST(TakePlate, WaitsForItsTagAndTakesTheFirstReadyItemOfIt) {
  Service s;
  s.waiter->foodTag = "Fry";
  auto point = s.counter->GetPost();
  s.waiter->plateTablePointData = point;
  s.waiter->AddOrder(std::make_shared<game::TakePlateState>(), glm::vec3(0.0f));
  // The counter is empty for these thirty frames, so the state must neither end nor give up its
  // counter point.
  s.Run(30);
  ASSERT_TRUE(In<game::TakePlateState>(*s.waiter)) << "no time limit";
  EXPECT_TRUE(point->used);

  engine::GameObject& burger = s.Ready("Burger");
  s.Run(10);
  EXPECT_TRUE(In<game::TakePlateState>(*s.waiter)) << "other foods do not count";
  // A Ref turns false once its object is destroyed, where a plain reference would dangle. The slot
  // is copied out on the next line for the same reason: the item that leads to it will be gone.
  engine::Ref<engine::GameObject> first = &s.Ready("Fry");
  auto firstSlot = first->GetComponent<game::FoodController>()->myPoint;
  engine::GameObject& second = s.Ready("Fry");
  s.Run(1);

  EXPECT_FALSE(In<game::TakePlateState>(*s.waiter));
  EXPECT_FALSE(first) << "the counter item is gone";
  EXPECT_FALSE(firstSlot->used) << "its counter slot is free again";
  ASSERT_EQ(s.manager->foods.size(), 2u);
  EXPECT_EQ(s.manager->foods[0].Get(), &burger);
  EXPECT_EQ(s.manager->foods[1].Get(), &second);
  // What the waiter carries is a prop of its own model that gets switched on, not the item from
  // the counter.
  EXPECT_EQ(s.waiter->food.Get(), s.anim->cips.Get());
  EXPECT_TRUE(s.anim->cips->activeSelf());
  EXPECT_TRUE(s.waiter->plateRady);
  EXPECT_FALSE(point->used) << "the waiter's counter point is given back";
  EXPECT_TRUE(s.anim->animator()->GetBool("HavePlate"));
}

TEST(TakePlate, AWaiterStillHoldingAPlateDoesNotWait) {
  Service s;
  s.waiter->food = s.anim->pizza;
  s.waiter->plateRady = true;
  // No sushi is on the counter, so waiting for the tag would keep the state active. The plate in
  // hand ends it at once, and the tag does not change what is held.
  s.waiter->foodTag = "Sushi";
  s.waiter->AddOrder(std::make_shared<game::TakePlateState>(), glm::vec3(0.0f));
  s.Run(2);
  EXPECT_FALSE(In<game::TakePlateState>(*s.waiter));
  EXPECT_EQ(s.waiter->food.Get(), s.anim->pizza.Get()) << "it serves what it holds";
}

TEST(TakePlate, TheWaiterCarriesThePropOfTheFoodItTook) {
  using Prop = engine::Ref<engine::GameObject> game::AnimationController::*;
  // The member pointer lets one table serve both checks: that the waiter's food is the prop of the
  // case, and that among the four props this one alone is active.
  struct Case {
    const char* tag;
    Prop prop;
  };
  const Case cases[] = {{"Fry", &game::AnimationController::cips},
                        {"Burger", &game::AnimationController::Burger},
                        {"Pizza", &game::AnimationController::pizza},
                        {"Sushi", &game::AnimationController::susi}};
  for (const Case& c : cases) {
    // A new restaurant for each case, so that a prop switched on by the one before cannot disturb
    // the check of the other three.
    Service s;
    s.Ready(c.tag);
    s.waiter->foodTag = c.tag;
    s.waiter->AddOrder(std::make_shared<game::TakePlateState>(), glm::vec3(0.0f));
    ASSERT_TRUE(s.RunUntil([&] { return s.waiter->plateRady; }, 30)) << c.tag;
    EXPECT_EQ(s.waiter->food.Get(), (s.anim->*c.prop).Get()) << c.tag;
    for (const Case& other : cases)
      EXPECT_EQ((s.anim->*other.prop)->activeSelf(), other.prop == c.prop)
          << c.tag << " taken, " << other.tag << " prop";
  }
}

TEST(DropPlate, PutsThePlateOnTheTableAndTheCustomerStartsEating) {
  Service s;
  // The customer's own orders are queued first, so it is already waiting for its meal when the
  // plate arrives and can move on to eating.
  s.customer->AddOrder(std::make_shared<game::MealOrderState>(), glm::vec3(0.0f));
  s.customer->AddOrder(std::make_shared<game::EatState>(), glm::vec3(0.0f));
  s.MakeKitchen("Burger", 1, {-6, 0, 8});
  s.Ready("Burger");
  s.Meal("Burger", *s.customer);
  // RunUntil stops as soon as the drop is active, so the checks up to the next Run show that the
  // whole hand-over is done by then, not when the state ends.
  ASSERT_TRUE(s.RunUntil([&] { return In<game::DropPlateState>(*s.waiter); }, 30));
  const auto frame = s.scene().frameCount();

  engine::GameObject* plate = s.table->indicators.food.Get();
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(s.customer->food.Get(), plate);
  // The plate left on the table is a clone. The waiter's own prop is switched off and stays with
  // its model for the next meal.
  EXPECT_EQ(plate->name(), "BurgerHeld(Clone)");
  EXPECT_TRUE(plate->activeSelf());
  EXPECT_EQ(plate->transform().position(), s.table->indicators.platerPoint->position());
  EXPECT_FALSE(s.anim->Burger->activeSelf());
  EXPECT_FALSE(s.waiter->plateRady);
  EXPECT_TRUE(s.customer->foodOnTheTable);
  EXPECT_FALSE(s.waiter->customerIA);
  EXPECT_FALSE(s.waiter->mealList->ai);
  EXPECT_FALSE(s.anim->animator()->GetBool("HavePlate"));

  s.Run(1);
  EXPECT_FALSE(In<game::DropPlateState>(*s.waiter)) << "the drop lasts one frame";
  EXPECT_EQ(s.scene().frameCount(), frame + 1);
  ASSERT_TRUE(s.RunUntil([&] { return In<game::EatState>(*s.customer); }, 5));
}

TEST(Payment, CreditsThePriceOfTheWaitersLastPlateAndOneGem) {
  Service s;
  game::AI& second = s.Customer(s.MakeTable({4, 0, -4}));
  s.Run(1);
  // The waiter serves sushi to the first customer and then fries to the second. When the first
  // customer pays, the 40 credited is the price of the fries: the amount follows the last plate
  // the waiter carried, not what the payer ate.
  s.Ready("Sushi");
  s.Meal("Sushi", *s.customer);
  ASSERT_TRUE(s.RunUntil([&] { return s.customer->foodOnTheTable; }, 30));
  s.Ready("Fry");
  s.Meal("Fry", second);
  ASSERT_TRUE(s.RunUntil([&] { return second.foodOnTheTable; }, 30));
  s.Run(2);

  const float money = s.Money();
  const float gems = s.wallet->totalGem;
  s.waiter->customerIA = s.customer;  // the first customer pays now
  s.waiter->myTable = s.customer->myTable;
  s.waiter->payList->ai = s.customer;
  // Switched on by hand, so that the check for it being off again proves something.
  s.table->indicators.moneys->SetActive(true);
  s.waiter->AddOrder(std::make_shared<game::GetPaidState>(), glm::vec3(0.0f));
  s.waiter->AddOrder(std::make_shared<game::LoadCoinsState>(), glm::vec3(0.0f));
  ASSERT_TRUE(s.RunUntil([&] { return In<game::LoadCoinsState>(*s.waiter); }, 30));
  EXPECT_TRUE(s.customer->payed);
  EXPECT_FALSE(s.waiter->customerIA);
  EXPECT_FALSE(s.table->indicators.moneys->activeSelf());
  EXPECT_TRUE(s.anim->money->activeSelf());
  EXPECT_EQ(s.Money(), money + 40.0f) << "fries were the last plate this waiter carried";
  EXPECT_FALSE(s.waiter->payList->ai);

  s.RunSeconds(1.0f);
  EXPECT_TRUE(In<game::LoadCoinsState>(*s.waiter)) << "it stands at the cashier for 1.5 s";
  EXPECT_EQ(s.wallet->totalGem, gems + 1.0f) << "the gem reached the counter";
  EXPECT_EQ(s.CountLive("Gem(Clone)"), 0);
  // The two runs bracket the stay at the cashier: after 1.0 s the state is still active, after 1.0
  // + 0.6 = 1.6 s the 1.5 s are over.
  s.RunSeconds(0.6f);
  EXPECT_FALSE(In<game::LoadCoinsState>(*s.waiter));
  EXPECT_FALSE(s.anim->money->activeSelf());
  EXPECT_FALSE(s.anim->animator()->GetBool("HavePlate"));
}

TEST(Payment, AWaiterThatCarriedNoPlateCreditsNoMoneyButTheGem) {
  Service s;
  const float money = s.Money();
  const float gems = s.wallet->totalGem;
  s.waiter->customerIA = s.customer;
  s.waiter->myTable = s.table;
  s.waiter->AddOrder(std::make_shared<game::GetPaidState>(), glm::vec3(0.0f));
  s.waiter->AddOrder(std::make_shared<game::LoadCoinsState>(), glm::vec3(0.0f));
  // Long enough for both states: 1.5 s at the cashier leave 0.8 s for taking the payment and for
  // the gem's flight.
  s.RunSeconds(2.3f);
  EXPECT_TRUE(s.customer->payed);
  EXPECT_EQ(s.Money(), money);
  EXPECT_EQ(s.wallet->totalGem, gems + 1.0f);
}

TEST(Payment, TakingAPaymentMakesTheFlownCoinStackWholeAgain) {
  Service s;
  // The coin stack the waiter's model carries: it wakes with its coins in place.
  engine::GameObject& holder = s.scene().CreateObject("Coins", &s.waiter->transform());
  // Inactive while the coins and settings are added. Switching it on at the end wakes the stack
  // when they are all there.
  holder.SetActive(false);
  auto& stack = holder.AddComponent<game::MoneyControlller>();
  // The poses differ from coin to coin, for example height 1.2 and 60 degrees for coin 2, so a
  // coin put back in another one's place would fail the checks at the end.
  auto place = [](std::size_t i) {
    return glm::vec3(0.0f, 1.0f + 0.1f * static_cast<float>(i), 0.3f);
  };
  auto angles = [](std::size_t i) { return glm::vec3(0.0f, 30.0f * static_cast<float>(i), 0.0f); };
  std::vector<engine::Transform*> coins;
  for (std::size_t i = 0; i < 3; ++i) {
    engine::GameObject& c = s.scene().CreateObject("Coin" + std::to_string(i), &holder.transform());
    c.transform().localPosition(place(i));
    c.transform().localEulerAngles(angles(i));
    stack.moneys.push_back(&c.transform());
    coins.push_back(&c.transform());
  }
  stack.cashierPosition = s.cashier;
  stack.durationTime = 0.5f;
  stack.numJumps = 1;
  stack.h = 1.0f;
  holder.SetActive(true);
  s.waiter->_moneyControlller = &stack;

  // The first payment: at the cashier the coins fly off and vanish.
  s.waiter->customerIA = s.customer;
  s.waiter->myTable = s.table;
  s.waiter->AddOrder(std::make_shared<game::GetPaidState>(), glm::vec3(0.0f));
  s.waiter->AddOrder(std::make_shared<game::LoadCoinsState>(), glm::vec3(0.0f));
  ASSERT_TRUE(s.RunUntil([&] { return In<game::LoadCoinsState>(*s.waiter); }, 30));
  ASSERT_TRUE(s.RunUntil([&] { return !In<game::LoadCoinsState>(*s.waiter); }, 120));
  for (engine::Transform* c : coins) {
    ASSERT_FALSE(c->gameObject().activeSelf()) << c->gameObject().name();
    // A world position, because the coins ended at the cashier. The checks after the next payment
    // use local ones, which do not depend on where the waiter stands.
    EXPECT_LT(glm::length(c->position() - s.cashier->position()), 1e-3f);
  }
  s.Run(10);
  for (engine::Transform* c : coins) EXPECT_FALSE(c->gameObject().activeSelf()) << "still spent";

  // The next payment taken at a table: the waiter holds a whole stack again, before it walks.
  s.waiter->customerIA = s.customer;
  s.waiter->myTable = s.table;
  // No LoadCoinsState follows this time, so a whole stack can be credited to taking the payment
  // itself.
  s.waiter->AddOrder(std::make_shared<game::GetPaidState>(), glm::vec3(0.0f));
  ASSERT_TRUE(s.RunUntil([&] { return s.waiter->Orders.empty(); }, 30));
  for (std::size_t i = 0; i < coins.size(); ++i) {
    engine::Transform* c = coins[i];
    EXPECT_TRUE(c->gameObject().activeSelf()) << c->gameObject().name();
    EXPECT_LT(glm::length(c->localPosition() - place(i)), 1e-5f) << c->gameObject().name();
    EXPECT_LT(glm::length(c->localEulerAngles() - angles(i)), 1e-3f) << c->gameObject().name();
  }
}

TEST(Clean, FreesTheTableAfterOneSecondAndRemovesThePlate) {
  Service s;
  engine::Ref<engine::GameObject> plate = &s.scene().CreateObject("Plate");
  s.table->indicators.food = plate;
  s.waiter->myTable = s.table;
  s.waiter->cleaned->table = &s.table->gameObject();
  s.waiter->AddOrder(std::make_shared<game::CleanState>(), glm::vec3(0.0f));
  ASSERT_TRUE(s.RunUntil([&] { return In<game::CleanState>(*s.waiter); }, 30));
  // 0.9 s falls short of the one second of cleaning, and the 0.2 s added below pass it.
  s.RunSeconds(0.9f);
  EXPECT_TRUE(In<game::CleanState>(*s.waiter));
  // Empty since the fixture seated the customer: the table is not free while it is being cleaned.
  EXPECT_TRUE(s.manager->tables.empty());
  s.RunSeconds(0.2f);
  EXPECT_FALSE(In<game::CleanState>(*s.waiter));
  ASSERT_EQ(s.manager->tables.size(), 1u);
  EXPECT_EQ(s.manager->tables[0].Get(), s.table);
  EXPECT_FALSE(plate);
  EXPECT_FALSE(s.waiter->cleaned->table);
  EXPECT_FALSE(s.waiter->myTable);
}

TEST(Clean, AWaiterTakenOffTheJobLeavesTheTableForTheNextOne) {
  Service s;
  engine::Ref<engine::GameObject> plate = &s.scene().CreateObject("Plate");
  s.table->indicators.food = plate;
  s.waiter->myTable = s.table;
  s.waiter->AddOrder(std::make_shared<game::CleanState>(), glm::vec3(0.0f));
  ASSERT_TRUE(s.RunUntil([&] { return In<game::CleanState>(*s.waiter); }, 30));
  s.RunSeconds(0.5f);
  ASSERT_TRUE(In<game::CleanState>(*s.waiter));
  // What a pickup does to its agent: the order is dropped and, later, the agent turns idle.
  s.waiter->activeOrder = nullptr;
  // The queue is emptied along with the active order, so no later state takes over and the waiter
  // goes idle. The cleaning never reaches its end.
  s.waiter->Orders.clear();
  s.Run(2);
  EXPECT_FALSE(In<game::CleanState>(*s.waiter));
  s.RunSeconds(1.0f);  // past the time the cleaning would have ended
  EXPECT_TRUE(s.manager->tables.empty()) << "freed only by the waiter that finishes the cleaning";
  EXPECT_TRUE(plate);

  // The job handed back: the next waiter cleans for the whole cleaning time and frees it.
  game::AI& next = s.AddWaiter(1);
  s.Run(2);
  // The station may have listed the new waiter during the two frames. It is taken off again so
  // that the dispatcher cannot give it a job beside the one queued here.
  s.manager->waiter.clear();
  next.myTable = s.table;
  next.cleaned->table = &s.table->gameObject();
  next.AddOrder(std::make_shared<game::CleanState>(), glm::vec3(0.0f));
  ASSERT_TRUE(s.RunUntil([&] { return In<game::CleanState>(next); }, 30));
  // The half second the first waiter spent does not count: 0.5 + 0.9 = 1.4 s have gone into this
  // table, yet it is still not free.
  s.RunSeconds(0.9f);
  EXPECT_TRUE(In<game::CleanState>(next));
  EXPECT_TRUE(s.manager->tables.empty()) << "not before the cleaning time";
  EXPECT_TRUE(plate);
  s.RunSeconds(0.2f);
  EXPECT_FALSE(In<game::CleanState>(next));
  ASSERT_EQ(s.manager->tables.size(), 1u) << "freed once, after the cleaning time";
  EXPECT_EQ(s.manager->tables[0].Get(), s.table);
  EXPECT_FALSE(plate);
}

// A waiter picked up in the middle of cleaning and held past the cleaning time: its timer runs
// out while it is held, but the job went back to the dispatcher (the hand-back clears the
// record's table), so the table is freed once, by the waiter that takes the job over.
TEST(Clean, AWaiterHeldPastTheCleaningTimeDoesNotFreeTheTable) {
  Service s;
  s.waiter->myTable = s.table;
  s.waiter->cleaned->table = &s.table->gameObject();
  s.waiter->AddOrder(std::make_shared<game::CleanState>(), glm::vec3(0.0f));
  ASSERT_TRUE(s.RunUntil([&] { return In<game::CleanState>(*s.waiter); }, 30));
  s.RunSeconds(0.5f);
  // The pickup: not placed, work dropped, the cleaning job handed back.
  s.waiter->dragManager->used = false;
  s.waiter->activeOrder = nullptr;
  s.waiter->Orders.clear();
  s.waiter->cleaned->table = nullptr;
  // The position is the one the fixture made the table at. From here the job belongs to the
  // dispatcher.
  s.manager->AddCleanList({0, 0, -4}, &s.table->gameObject());
  // With the 0.5 s before the pickup this makes 2.0 s, so the one-second cleaning time runs out
  // while the waiter is held.
  s.RunSeconds(1.5f);
  s.waiter->dragManager->used = true;  // placed again: it turns idle
  s.Run(2);
  ASSERT_FALSE(In<game::CleanState>(*s.waiter));
  EXPECT_TRUE(s.manager->tables.empty()) << "the handed-back job frees it, not the held waiter";

  // The test queues no order here. The dispatcher has to find the idle waiter, send it to the
  // table and let it clean, which is why the limit is as high as 900 frames.
  ASSERT_TRUE(s.RunUntil([&] { return !s.manager->tables.empty(); }, 900));
  // Longer than a whole cleaning, so that a late second entry for the same table would show up in
  // the count.
  s.RunSeconds(2.0f);
  EXPECT_EQ(s.manager->tables.size(), 1u) << "listed free once";
}

// The closing state lists the waiter itself only when it is entered while an order is still
// marked active (from idle); entered straight after the job's last order it lists nobody, and
// the waiter's station lists it once it has turned idle.
TEST(CompletedAllOrder, AtTheEndOfAJobTheWaiterIsListedOnlyOnceItHasTurnedIdle) {
  Service s;
  // The short order comes first so that the closing state is entered straight after another order,
  // not from idle.
  s.waiter->AddOrder(std::make_shared<OneStep>(), glm::vec3(0.0f));
  s.waiter->AddOrder(std::make_shared<game::WaiterCompletedAllOrder>(), glm::vec3(0.0f));
  ASSERT_TRUE(s.RunUntil([&] { return In<game::WaiterCompletedAllOrder>(*s.waiter); }, 30));
  EXPECT_TRUE(s.manager->waiter.empty()) << "not free while the job is still closing";
  s.Run(1);
  EXPECT_EQ(s.waiter->activeOrder, game::IdleState::Instance());
  ASSERT_EQ(s.manager->waiter.size(), 1u) << "listed once, by its station";
  EXPECT_EQ(s.manager->waiter[0].Get(), s.waiter);
}

TEST(CompletedAllOrder, EnteredFromIdleItListsTheWaiterItself) {
  Service s;
  // Without a station, the one entry expected below can come from the closing state alone.
  s.waiter->myBuild = nullptr;  // no station to list it
  s.waiter->AddOrder(std::make_shared<game::WaiterCompletedAllOrder>(), glm::vec3(0.0f));
  ASSERT_TRUE(s.RunUntil([&] { return s.waiter->Orders.empty(); }, 30));
  s.Run(2);
  ASSERT_EQ(s.manager->waiter.size(), 1u);
  EXPECT_EQ(s.manager->waiter[0].Get(), s.waiter);
}

TEST(CompletedAllOrder, TheWaiterIsFreeAgainOnceItTurnsIdle) {
  Service s;
  // Entered from idle as in the test before, but with the station still set, so there are two ways
  // to be listed. The count of one shows that they do not add up to a double entry, which would
  // offer the same waiter twice.
  s.waiter->AddOrder(std::make_shared<game::WaiterCompletedAllOrder>(), glm::vec3(0.0f));
  ASSERT_TRUE(s.RunUntil([&] { return s.waiter->Orders.empty(); }, 30));
  s.Run(2);
  EXPECT_FALSE(In<game::WaiterCompletedAllOrder>(*s.waiter));
  ASSERT_EQ(s.manager->waiter.size(), 1u) << "listed once, by its station";
  EXPECT_EQ(s.manager->waiter[0].Get(), s.waiter);
}

// A meal whose food can no longer come (the menu lists it, its only station hid its entry when
// the last chef left, none is ready) does not hold the waiter at the counter: the job goes back
// to the dispatcher's meals, the walk to the table and the serving are dropped, and the waiter
// ends its job as after any other.
TEST(TakePlate, GivesTheJobBackWhenNoChefCanCookItsFood) {
  Service s;
  engine::GameObject& menu = s.scene().CreateObject("Menu");
  menu.tag("Fry");
  s.manager->foodTagList.push_back(&menu);
  s.Meal("Fry", *s.customer);
  auto job = s.waiter->mealList;
  job->meal = "Fry";
  s.waiter->AddOrder(std::make_shared<OneStep>(), glm::vec3(0.0f));  // the walk back
  s.Run(30);
  ASSERT_TRUE(In<game::TakePlateState>(*s.waiter)) << "a chef would cook it: the waiter waits";

  menu.SetActive(false);
  s.Run(3);
  EXPECT_FALSE(In<game::TakePlateState>(*s.waiter));
  EXPECT_FALSE(In<game::DropPlateState>(*s.waiter)) << "no plate to serve";
  ASSERT_EQ(s.manager->meals.size(), 1u);
  EXPECT_EQ(s.manager->meals[0], job) << "the same job, for its customer";
  EXPECT_EQ(job->ai.Get(), s.customer);
  EXPECT_NE(s.waiter->mealList, job);
  EXPECT_FALSE(s.customer->foodOnTheTable);
  EXPECT_FALSE(s.anim->animator()->GetBool("HavePlate"));

  // While it cannot come, the dispatcher gives the job to nobody; once it can, it does.
  s.manager->waiter.push_back(s.waiter);
  s.Run(5);
  EXPECT_EQ(s.manager->meals.size(), 1u);
  menu.SetActive(true);
  s.Run(1);
  EXPECT_TRUE(s.manager->meals.empty());
  EXPECT_EQ(s.waiter->mealList, job);
}

}  // namespace
