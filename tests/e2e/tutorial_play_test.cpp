// The tutorial of the shipped restaurant played as a new player plays it, headless, through input
// scripts alone: taps on the real buttons and drags of the real icons, found by name. Once in one
// go from a fresh install to its end; once in stages, each a new start of the game on the same
// save, so that every step's hints and the balances are read from the summary on the way, and
// the stops at step 5 and at step 9 resume where the player left off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/save_store.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScene = fs::path(CONTENT_DIR) / "scenes" / "restaurant.json";
const std::string kKitchen = "Canvas/Kitchen Panel/";
const std::string kRestaurant = "Canvas/Restaurant Panel/";

// An input script, written a line at a time; t is in game seconds from the start of the run.
class Script {
 public:
  Script& Tap(double t, const std::string& ui) {
    Line(t, "press", Ui(ui));
    Line(t + 0.1, "release", Ui(ui));
    return *this;
  }
  // Presses at the first place, moves through the others and releases on the last.
  Script& Drag(double t, const std::vector<std::string>& places) {
    Line(t, "press", places.front());
    for (std::size_t i = 0; i < places.size(); ++i) Line(t + 0.1 + 0.2 * i, "move", places[i]);
    Line(t + 0.2 + 0.2 * places.size(), "release", places.back());
    return *this;
  }
  // A tap at a place of the 1080 x 1920 reference screen, on whatever lies there.
  Script& TapAt(double t, int x, int y) {
    const std::string at = "[" + std::to_string(x) + ", " + std::to_string(y) + "]";
    Line(t, "press", at);
    Line(t + 0.1, "release", at);
    return *this;
  }
  static std::string Ui(const std::string& path) { return R"({"ui": ")" + path + "\"}"; }
  static std::string Object(const std::string& path) { return R"({"object": ")" + path + "\"}"; }
  std::string text() const { return lines_.str(); }

 private:
  void Line(double t, const char* kind, const std::string& at) {
    lines_ << "{\"t\": " << t << ", \"" << kind << "\": " << at << "}\n";
  }
  std::ostringstream lines_;
};

// The player's part of each stage of the tutorial, each starting at t = 0.5.
Script UnlockTheFryStation(double t = 0.5) {
  Script s;
  s.Tap(t, kKitchen + "Fry Slot Unlock").Tap(t + 0.5, "Purchase Canvas/Fry Slot Panel/Buy");
  return s;
}
Script BuyAChef(double t = 0.5) {
  Script s;
  s.Tap(t, kKitchen + "Buy");
  return s;
}
// Merges the two chefs into the second cell and drops the merged chef on the fry station.
Script MergeAndPlace(double t = 0.5) {
  Script s;
  s.Drag(t, {Script::Ui(kKitchen + "Cell 1"), Script::Ui(kKitchen + "Cell 2")})
      .Drag(t + 1.5,
            {Script::Ui(kKitchen + "Cell 2"), Script::Ui(kKitchen + "Title"),
             Script::Object("Fry Station/Floor Area"), Script::Object("Fry Station/Floor Area")});
  return s;
}
Script OpenTheRestaurant(double t = 0.5) {
  Script s;
  s.Tap(t, "Canvas/Restaurant");
  return s;
}
Script UnlockTable5(double t = 0.5) {
  Script s;
  s.Tap(t, kRestaurant + "Table 5 Slot Unlock")
      .Tap(t + 0.5, "Purchase Canvas/Table 5 Slot Panel/Buy");
  return s;
}
Script BuyAWaiter(double t = 0.5) {
  Script s;
  s.Tap(t, kRestaurant + "Buy");
  return s;
}
Script PlaceTheWaiter(double t = 0.5) {
  Script s;
  s.Drag(t, {Script::Ui(kRestaurant + "Cell 1"), Script::Ui(kRestaurant + "Title"),
             Script::Object("Waiter Station/Floor Area"),
             Script::Object("Waiter Station/Floor Area")});
  return s;
}

struct GameRun {
  nlohmann::json summary;
  std::string output;
  int exitCode = -1;
};

// One start of the game on the folder's save, for `seconds` of game time, playing `script`.
GameRun Play(const test::TempFolder& folder, const std::string& name, const std::string& script,
             double seconds) {
  const fs::path path = folder / (name + ".jsonl");
  std::ofstream(path) << script;
  test::GameProcess game(
      folder.path(),
      {"--headless", "--scene", kScene.string(), "--save", (folder / "save.db").string(), "--seed",
       "7", "--json", "--seconds", std::to_string(seconds), "--input", path.string()});
  GameRun run;
  run.exitCode = game.ExitCode();
  run.output = game.output();
  const std::string& out = game.standardOutput();
  const std::size_t start = out.rfind("\n{");
  run.summary =
      nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
  return run;
}
GameRun Play(const test::TempFolder& folder, const std::string& name, const Script& script,
             double seconds) {
  return Play(folder, name, script.text(), seconds);
}

using Hints = std::vector<std::string>;

struct Expected {
  int step;
  Hints hints;
  double gems, money;
};

// The tutorial's state and the balances at the end of a run.
void ExpectAt(const GameRun& run, const Expected& e, const std::string& stage) {
  SCOPED_TRACE(stage);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(run.summary.is_object() && run.summary.contains("tutorial")) << run.output;
  const nlohmann::json& tutorial = run.summary["tutorial"];
  EXPECT_EQ(tutorial["step"].get<int>(), e.step) << run.output;
  EXPECT_EQ(tutorial["running"].get<bool>(), e.step < 12 || !e.hints.empty());
  EXPECT_EQ(tutorial["hints"].get<Hints>(), e.hints);
  EXPECT_DOUBLE_EQ(run.summary["gemsEnd"].get<double>(), e.gems);
  EXPECT_DOUBLE_EQ(run.summary["moneyEnd"].get<double>(), e.money);
}

int SavedStep(const test::TempFolder& folder) {
  return engine::SaveStore(folder / "save.db").GetInt("Tutoll", -1);
}

// Money and gems never go below zero in this tutorial: its purchases are priced so that what a
// new game starts with pays for them (20 gems: two fees of 10; 58 money: chefs of 12 and 16 and
// a waiter of 25), before any customer has paid.
constexpr double kGems = 20, kMoney = 58;

TEST(TutorialPlay, ANewPlayerWhoFollowsTheHintsFinishesItInOneGo) {
  const test::TempFolder folder;
  // The stages at the times a player might take them, each after the last one's effect.
  const std::string whole = UnlockTheFryStation(0.5).text() + BuyAChef(2.0).text() +
                            BuyAChef(3.0).text() + MergeAndPlace(4.0).text() +
                            OpenTheRestaurant(12.0).text() + UnlockTable5(13.0).text() +
                            BuyAWaiter(15.0).text() + PlaceTheWaiter(16.0).text();
  const GameRun run = Play(folder, "whole", whole, 25);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const nlohmann::json& summary = run.summary;
  ASSERT_TRUE(summary.is_object() && summary.contains("tutorial")) << run.output;
  EXPECT_EQ(summary["tutorial"]["step"], 12);
  EXPECT_FALSE(summary["tutorial"]["running"].get<bool>()) << run.output;
  EXPECT_EQ(summary["tutorial"]["hints"].size(), 0u);
  EXPECT_GE(summary["gemsEnd"].get<double>(), 0.0);
  EXPECT_GE(summary["moneyEnd"].get<double>(), 0.0);
  EXPECT_EQ(SavedStep(folder), 12);
  engine::SaveStore store(folder / "save.db");
  EXPECT_EQ(store.GetIntList("staff.fry"), std::vector<int>{2})
      << "the merged chef at the fry station";
  EXPECT_EQ(store.GetIntList("staff.waiters"), std::vector<int>{1});
  EXPECT_TRUE(store.GetBool("slot.fry.slotGameSlot"));
  EXPECT_TRUE(store.GetBool("slot.table.5.slotGameSlot"));
}

TEST(TutorialPlay, EachStepShowsItsHintsAndAStopAtStep5OrStep9ResumesThere) {
  const test::TempFolder folder;
  // A fresh install: the first hint, the starting balances.
  ExpectAt(Play(folder, "fresh", Script{}, 1), {0, {"Step Unlock"}, kGems, kMoney},
           "fresh install");
  // The station purchase passes steps 1 to 3: the fee is all that it costs.
  ExpectAt(Play(folder, "unlock", UnlockTheFryStation(), 2), {3, {"Step Buy"}, kGems - 10, kMoney},
           "fry station bought");
  ExpectAt(Play(folder, "chef", BuyAChef(), 1),
           {5, {"Step Chefs", "Buy Second"}, kGems - 10, kMoney - 12}, "first chef bought");
  ASSERT_EQ(SavedStep(folder), 5);

  // Stop at step 5, start again: the same hints, in the kitchen view (its board takes the tap).
  ExpectAt(Play(folder, "resume5", Script{}, 1),
           {5, {"Step Chefs", "Buy Second"}, kGems - 10, kMoney - 12}, "started again at step 5");
  ExpectAt(Play(folder, "chef2", BuyAChef(), 1),
           {6, {"Step Chefs", "Hand Board", "Merge And Place"}, kGems - 10, kMoney - 28},
           "second chef bought");
  ExpectAt(Play(folder, "place", MergeAndPlace(), 8),
           {7, {"Step Restaurant"}, kGems - 10, kMoney - 28}, "merged chef placed");
  ExpectAt(Play(folder, "restaurant", OpenTheRestaurant(), 2),
           {9, {"Step Table"}, kGems - 10, kMoney - 28}, "restaurant view opened");
  ASSERT_EQ(SavedStep(folder), 9);

  // Stop at step 9, start again: the restaurant view, whose table unlock is there to tap.
  ExpectAt(Play(folder, "resume9", Script{}, 1), {9, {"Step Table"}, kGems - 10, kMoney - 28},
           "started again at step 9");
  ExpectAt(Play(folder, "table", UnlockTable5(), 2), {11, {"Step Waiter"}, 0, kMoney - 28},
           "table bought");
  ExpectAt(Play(folder, "waiter", BuyAWaiter(), 1), {12, {"Step Place Waiter"}, 0, kMoney - 53},
           "waiter bought");
  const GameRun end = Play(folder, "end", PlaceTheWaiter(), 3);
  ExpectAt(end, {12, {}, 0, kMoney - 53}, "waiter placed");
  EXPECT_EQ(SavedStep(folder), 12);

  // Finished for good: a later start (in the restaurant view, as after any step from 8 on) shows
  // no hint, and the burger station (10 gems) costs its price alone.
  engine::SaveStore(folder / "save.db").SetFloat("Gem", 10.0f);
  Script burger;
  burger.Tap(0.5, "Canvas/Kitchen")
      .Tap(1.5, kKitchen + "Burger Slot Unlock")
      .Tap(2.0, "Purchase Canvas/Burger Slot Panel/Buy");
  ExpectAt(Play(folder, "later", burger, 3), {12, {}, 0, kMoney - 53}, "a later start");
  EXPECT_TRUE(engine::SaveStore(folder / "save.db").GetBool("slot.burger.slotGameSlot"));
}

// A stray tap during the tutorial once spent the money that its waiter needed (a third chef),
// which left the restaurant with no one to serve for good. While the tutorial runs, only what its
// hint points at answers: each trap below is played into the tutorial, which is then played on
// as a player would, and the restaurant serves over the next ten minutes.
struct Trap {
  const char* name;
  std::string script;  // the whole tutorial with the trap in it
};

TEST(TutorialPlay, NoStrayTapDuringTheTutorialLeavesTheRestaurantWithoutAWaiter) {
  // The buy buttons' centre on the reference screen: Buy chef in the kitchen view, Buy waiter in
  // the restaurant's; and where the Restaurant button's tag once lay over Buy chef's corner.
  constexpr int kBuyX = 540, kBuyY = 1655, kOldTagX = 750, kOldTagY = 1690;
  const std::string start =
      UnlockTheFryStation(0.5).text() + BuyAChef(2.0).text() + BuyAChef(3.0).text();
  const std::string place = MergeAndPlace(4.0).text();
  const std::string table = OpenTheRestaurant(12.0).text() + UnlockTable5(13.0).text();
  const std::string waiter = BuyAWaiter(15.0).text() + PlaceTheWaiter(16.0).text();
  Script thirdChef, tagOverBuy, kitchenAtWaiter;
  thirdChef.Tap(3.5, kKitchen + "Buy");
  tagOverBuy.TapAt(11.0, kOldTagX, kOldTagY).TapAt(11.4, kOldTagX - 40, kOldTagY);
  // The kitchen view's button, then a tap where the waiter step's hand points.
  kitchenAtWaiter.Tap(14.5, "Canvas/Kitchen").TapAt(15.0, kBuyX, kBuyY);
  const Trap traps[] = {
      {"one more tap at the second chef's step", start + thirdChef.text() + place + table + waiter},
      {"a tap on the Restaurant hint's tag", start + place + tagOverBuy.text() + table + waiter},
      {"the kitchen view at the waiter's step",
       start + place + table + kitchenAtWaiter.text() + PlaceTheWaiter(16.0).text()},
  };
  for (const Trap& trap : traps) {
    SCOPED_TRACE(trap.name);
    const test::TempFolder folder;
    const GameRun run = Play(folder, "trap", trap.script, 25 + 600);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.summary.is_object() && run.summary.contains("tutorial")) << run.output;
    EXPECT_FALSE(run.summary["tutorial"]["running"].get<bool>()) << run.output;
    EXPECT_EQ(SavedStep(folder), 12);
    EXPECT_GE(run.summary["customersPaid"].get<int>(), 20) << "the restaurant serves";
  }
}

}  // namespace
