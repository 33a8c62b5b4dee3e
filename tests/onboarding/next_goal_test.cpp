// The line under the top bar after the tutorial: the next unlock with its price and the gems
// towards it, or the bottleneck that holds the restaurant back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "economy/buy_slot.h"
#include "economy/game_data.h"
#include "game_components.h"
#include "onboarding/next_goal.h"
#include "support/game_world.h"

namespace {

namespace fs = std::filesystem;

// The shipped restaurant as a new game.
struct ShippedRestaurant {
  // Declared before the scene, so it is destroyed after it: the scene works on this store as long
  // as it lives.
  engine::SaveStore store;
  engine::Scene scene{"restaurant.json", 3};

  // The store is attached and the components are registered before the scene is loaded and
  // started, and half a second of frames lets the goal settle before a test looks at it.
  ShippedRestaurant() {
    engine::UseSaveStore(scene, store);
    game::RegisterGameComponents();
    engine::Log::Clear();
    scene.MakeCurrent();
    engine::LoadSceneFile(scene, fs::path(CONTENT_DIR) / "scenes" / "restaurant.json", CONTENT_DIR);
    scene.Start();
    Run(0.5f);
  }
  // Whole frames only, the rest is cut off: 0.5 seconds are 30 frames.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) scene.Frame(1.0f / 60.0f);
  }
  game::BuySlot& slot(const char* name) { return *scene.Find(name)->GetComponent<game::BuySlot>(); }
  game::NextGoal& goal() { return *scene.Find("Goals")->GetComponent<game::NextGoal>(); }
};

TEST(NextGoal, HiddenWhileTheTutorialRunsThenTheCheapestUnlockWithTheGemsTowardsIt) {
  ShippedRestaurant r;
  engine::GameObject* line = r.goal().panel.Get();
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->activeSelf()) << "the tutorial's hints stand there";

  r.scene.Find("Tutorial")->SetActive(false);              // as the tutorial's end does
  for (const char* name : {"Fry Slot", "Table 5 Slot"}) {  // the tutorial's two unlocks
    game::BuySlot& first = r.slot(name);
    // Buying takes two selections of the slot.
    first.Sellected();
    first.Sellected();
    r.Run(0.5f);
    ASSERT_TRUE(first.Bought()) << name;
  }
  // Kept as a starting value, since the purchases above may already have counted.
  const int reached = r.goal().reached;
  // The wallet now holds the 7 gems that the text and the bar are checked against.
  game::GameData::Gem(r.store, 7.0f);
  r.Run(0.5f);
  ASSERT_TRUE(line->activeSelf());
  const game::NextGoal::Goal& shown = r.goal().shown();
  ASSERT_TRUE(shown.slot);
  float cheapest = 1e9f;
  for (const game::BuySlot* slot : r.scene.FindObjectsOfType<game::BuySlot>())
    if (!slot->Bought()) cheapest = std::min(cheapest, slot->PriceNow());
  const float price = shown.slot->PriceNow();
  EXPECT_EQ(price, cheapest);
  // At a price of 7 or less the text would be capped and the bar full, and the checks below would
  // prove little.
  ASSERT_GT(price, 7.0f);
  EXPECT_EQ(r.goal().text->text, game::UnlockGoalText(shown.slot->obje->name(), 7.0f, price));
  // The bar grows in proportion: at a price of 28, 7 gems would fill a quarter of its width.
  EXPECT_NEAR(r.goal().bar->size.x, r.goal().barWidth * 7.0f / price, 0.01f);
  EXPECT_TRUE(r.goal().barBack->activeSelf());

  // Bought: the goal is reached, and the next one takes its place.
  const engine::Ref<game::BuySlot> first = shown.slot;
  game::GameData::Gem(r.store, price);
  first->Sellected();
  first->Sellected();
  r.Run(0.5f);
  EXPECT_TRUE(first->Bought());
  EXPECT_EQ(r.goal().reached, reached + 1);
  ASSERT_TRUE(r.goal().shown().slot);
  // The first slot was copied before the purchase, because shown refers to the goal's current
  // state, which has moved on by now.
  EXPECT_NE(r.goal().shown().slot.Get(), first.Get());
}

TEST(NextGoal, UnlockTextShowsWholeGemsCappedAtThePrice) {
  struct Case {
    float gems, price;
    const char* text;
  };
  // Gems are cut, not rounded (12.7 shows 12), never shown above the price (80 of 45 shows 45),
  // and thousands are shortened.
  for (const Case& c : {Case{0.0f, 45.0f, "Next: Burger Station, 0/45 gems"},
                        Case{12.7f, 45.0f, "Next: Burger Station, 12/45 gems"},
                        Case{80.0f, 45.0f, "Next: Burger Station, 45/45 gems"},
                        Case{900.0f, 1500.0f, "Next: Burger Station, 900/1.5K gems"}})
    EXPECT_EQ(game::UnlockGoalText("Burger Station", c.gems, c.price), c.text);
}

TEST(NextGoal, ACounterFullOfFoodThatNobodyCarriesAsksForAWaiter) {
  for (const bool watchCounter : {false, true}) {
    SCOPED_TRACE(watchCounter ? "the counter's places watched" : "the benches alone");
    test::Restaurant r;
    auto kitchen = r.MakeKitchen("Fry", 1, {-6, 0, 8});
    engine::GameObject& object = r.scene().CreateObject("Goals");
    engine::GameObject& line = r.scene().CreateObject("Line");
    auto& goal = object.AddComponent<game::NextGoal>();
    goal.panel = &line;
    // Without a counter the goal has to tell from the benches alone that the food is piling up.
    if (watchCounter) goal.counter = r.slots;
    r.Start();
    r.AddChef(*kitchen.station, 1);
    // The limit is 7200 frames, two minutes at 60 frames a second, as the counter has to fill one
    // cooking cycle at a time.
    ASSERT_TRUE(
        r.RunUntil([&] { return goal.shown().text == game::NextGoal::kCounterFull; }, 60 * 120))
        << "no waiter carries the food away: the counter fills and the chef stands idle";
    // A negative progress is the mark for a goal without a bar.
    EXPECT_LT(goal.shown().progress, 0.0f) << "no bar for a bottleneck";
    EXPECT_TRUE(line.activeSelf());
  }
}

}  // namespace
