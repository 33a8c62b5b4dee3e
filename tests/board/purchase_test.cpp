// Buying icons and carrying placed staff back onto the board: prices by count, the button at
// exactly enough money, the first free cell, a full board, and a level-3 chef dropped on a free
// cell, an occupied one and the board's background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "board/board_fixture.h"

namespace {

using test::BoardRestaurant;

TEST(BuyPrice, FollowsTheTableUpToFiftyAndRisesOnByItsLastStepBeyond) {
  std::vector<float> table;
  for (int i = 0; i <= 50; ++i)
    table.push_back(i < 50 ? 100.0f + 2.0f * static_cast<float>(i) : 200.0f);
  const float step = 200.0f / 198.0f;  // entry 50 over entry 49
  struct Case {
    int count;
    float price;
  };
  for (const Case& c : {Case{-1, 100.0f}, Case{0, 100.0f}, Case{1, 102.0f}, Case{50, 200.0f},
                        Case{51, 200.0f * step}, Case{52, 200.0f * step * step},
                        Case{60, 200.0f * std::pow(step, 10.0f)}}) {
    SCOPED_TRACE(c.count);
    EXPECT_FLOAT_EQ(game::RightButton::Price(table, c.count), c.price);
  }
  // The shipped tables: no jump at the table's end, and a steady rise past it.
  for (const char* name : {"chef_cost.txt", "waiter_cost.txt"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(CONTENT_DIR) + "/tables/" + name);
    std::vector<float> shipped;
    for (float v; in >> v;) shipped.push_back(v);
    ASSERT_EQ(shipped.size(), 51u);
    const float lastStep = shipped[50] / shipped[49];
    for (int n = 50; n < 120; ++n) {
      const float rise =
          game::RightButton::Price(shipped, n + 1) / game::RightButton::Price(shipped, n);
      EXPECT_GT(rise, 1.0f) << n;
      EXPECT_LE(rise, lastStep * 1.0001f) << n;
    }
  }
  // A table that ends flat still rises past its end; one entry alone too.
  EXPECT_GT(game::RightButton::Price({5.0f, 5.0f}, 2), 5.0f);
  EXPECT_GT(game::RightButton::Price({5.0f}, 1), 5.0f);
}

TEST(BuyButton, IsUsableAtExactlyEnoughMoneyAndShowsWhenItIsNot) {
  for (const float money : {50.0f, 49.99f}) {
    SCOPED_TRACE(money);
    BoardRestaurant r;
    r.store().SetFloat("Money", money);  // the test tables' first chef costs 50
    r.RunSeconds(0.1f);
    const auto* button = r.buy->gameObject().GetComponent<engine::Button>();
    EXPECT_EQ(r.buy->costText->text, "50");
    EXPECT_EQ(button->interactable, money >= 50.0f);
    EXPECT_EQ(r.buy->costText->color, money >= 50.0f ? r.buy->affordColor : r.buy->tooDearColor);
    r.buy->GetAStafIcon();  // a press that reaches it anyway buys nothing it cannot pay for
    EXPECT_EQ(r.Shown(0), money >= 50.0f);
    EXPECT_GE(r.wallet->totalMoney, 0.0f);
  }
}

TEST(BuyButton, APressFillsTheFirstFreeCellAtLevelOneAndChargesThePrice) {
  BoardRestaurant r;
  r.store().SetFloat("Money", 1000.0f);
  r.Put(0, 3);
  r.Put(1, 2);
  r.RunSeconds(0.2f);
  r.Press(glm::vec2(r.buy->transform().position()));
  r.Release();
  EXPECT_TRUE(r.Shown(2));
  EXPECT_EQ(r.Level(2), 1);
  EXPECT_EQ(game::GameData::TotalChef(r.store()), 1);
  EXPECT_FLOAT_EQ(r.wallet->totalMoney, 950.0f);
  r.Run(1);
  EXPECT_EQ(r.buy->costText->text, "60") << "the next one's price";
  r.RunSeconds(0.05f);
  EXPECT_EQ(r.Picture(2), "level1");
}

TEST(BuyButton, AFullBoardTakesNothing) {
  BoardRestaurant r;
  r.store().SetFloat("Money", 1000.0f);
  for (int i = 0; i < BoardRestaurant::kCells; ++i) r.Put(i, 1);
  r.RunSeconds(0.2f);
  r.buy->GetAStafIcon();
  EXPECT_FLOAT_EQ(r.wallet->totalMoney, 1000.0f);
  EXPECT_EQ(game::GameData::TotalChef(r.store()), 0);
}

TEST(Envoy, AChefLetGoTheMomentItReachesAFreeCellIsOnlyAnIcon) {
  // Its own release, which runs first, must not put it back into its station's roster.
  BoardRestaurant r;
  r.RunSeconds(0.1f);
  game::AI& chef = r.AddChef(*r.fry, 2);
  r.fry->gameObject().GetComponent<game::SaveAndLoad>()->SaveLevel();
  r.RunSeconds(0.5f);
  const engine::Ref<engine::GameObject> object = &chef.gameObject();
  r.Press(r.ScreenOf(chef.transform().position()));
  r.MoveTo(r.Away());
  r.ReleaseAt(r.CellAt(2));
  r.RunSeconds(0.3f);
  EXPECT_FALSE(object);
  EXPECT_EQ(r.Level(2), 2);
  EXPECT_TRUE(r.Stored("fry").empty());
  EXPECT_TRUE(r.fry->myStaff.empty());
}

TEST(Envoy, ACarriedChefRefusedByTheBoardRejoinsItsOwnStationNotTheOneUnderTheBoard) {
  BoardRestaurant r;
  r.Put(1, 5);
  // A station under the board's cell 1 on the screen, so the hidden body hovers over it.
  auto burger = r.MakeKitchen("Burger", 1, {0, 0, 0});
  burger.station->transform().position(r.camera->ScreenToWorldPoint(glm::vec3(r.CellAt(1), 20.0f)));
  r.GiveFloor(*burger.station);
  r.RunSeconds(0.1f);
  game::AI& chef = r.AddChef(*r.fry, 3);
  r.fry->gameObject().GetComponent<game::SaveAndLoad>()->SaveLevel();
  r.RunSeconds(0.5f);
  r.Press(r.ScreenOf(chef.transform().position()));
  r.MoveTo(r.CellEdge(1));
  r.Run(2);
  r.Release();
  r.RunSeconds(0.2f);
  EXPECT_EQ(chef.myBuild.Get(), r.fry);
  EXPECT_EQ(r.Stored("fry"), std::vector<int>{3});
  EXPECT_TRUE(burger.station->myStaff.empty());
}

// The board here is the chefs': a waiter carried onto one of its free cells goes back to its
// station instead of turning into a chef's icon.
TEST(Envoy, AWaiterCarriedOntoTheChefsBoardIsRefusedAndRejoinsItsStation) {
  BoardRestaurant r;
  r.RunSeconds(0.1f);
  game::AI& waiter =
      *game::SpawnStaff(*r.waiterTemplate, *r.waiters, 2, r.waiters->transform().position());
  r.waiters->gameObject().GetComponent<game::SaveAndLoad>()->SaveLevel();
  r.RunSeconds(0.5f);
  const engine::Ref<engine::GameObject> object = &waiter.gameObject();
  r.Press(r.ScreenOf(waiter.transform().position()));
  ASSERT_EQ(r.envoy->connectedStaf.Get(), object.Get());
  r.MoveTo(r.CellAt(1));
  r.Run(1);
  r.Release();
  r.RunSeconds(0.3f);
  ASSERT_TRUE(object) << "the waiter is still in the restaurant";
  EXPECT_FALSE(r.Shown(1));
  EXPECT_EQ(r.Level(1), 0);
  EXPECT_EQ(waiter.myBuild.Get(), r.waiters);
  EXPECT_EQ(r.Stored("waiters"), std::vector<int>{2});
}

// A chef picked up and let go by a touch: a later click of the mouse on a free cell is no drop
// of that chef, which has rejoined its station.
TEST(Envoy, ACarryByATouchEndsWithThatTouchNotWithTheMouse) {
  BoardRestaurant r;
  r.RunSeconds(0.1f);
  game::AI& chef = r.AddChef(*r.fry, 3);
  r.fry->gameObject().GetComponent<game::SaveAndLoad>()->SaveLevel();
  r.RunSeconds(0.5f);
  const engine::Ref<engine::GameObject> object = &chef.gameObject();
  const glm::vec2 at = r.ScreenOf(chef.transform().position());
  r.scene().device().QueueTouch({1, at, engine::TouchPhase::Began});
  r.Run(2);
  ASSERT_EQ(r.envoy->connectedStaf.Get(), object.Get()) << "the touch picked the chef up";
  r.scene().device().QueueTouch({1, at, engine::TouchPhase::Ended});
  r.RunSeconds(0.2f);
  r.Press(r.CellAt(1));
  r.Release();
  r.RunSeconds(0.3f);
  ASSERT_TRUE(object) << "the chef is still in the restaurant";
  EXPECT_FALSE(r.Shown(1));
  EXPECT_EQ(chef.myBuild.Get(), r.fry);
  EXPECT_EQ(r.Stored("fry"), std::vector<int>{3});
}

TEST(BuyButton, ABoughtIconIsThereAfterARestart) {
  engine::SaveStore kept;
  {
    BoardRestaurant before;
    before.store().SetFloat("Money", 100.0f);
    before.RunSeconds(0.1f);
    before.buy->GetAStafIcon();  // no frame after it: the cell's record is written at once
    test::CarryOver(before.store(), kept);
  }
  BoardRestaurant after;
  after.RestartFrom(kept, 0.2f);
  EXPECT_TRUE(after.Shown(0));
  EXPECT_EQ(after.Level(0), 1);
  EXPECT_FLOAT_EQ(after.wallet->totalMoney, 50.0f);
}

// A level-3 chef working at the fry station, picked up with the mouse and carried to `to`.
struct Carry {
  const char* name;
  int occupied;  // cells filled before, -1 none
  bool toCell;   // onto cell 1, else onto the panel's background
};

TEST(Envoy, ACarriedChefBecomesAnIconOnAFreeCellAndGoesBackOtherwise) {
  for (const Carry& c : {Carry{"a free cell", -1, true}, Carry{"an occupied cell", 1, true},
                         Carry{"the board's background", -1, false}}) {
    SCOPED_TRACE(c.name);
    BoardRestaurant r;
    if (c.occupied >= 0) r.Put(c.occupied, 5);
    r.RunSeconds(0.1f);
    game::AI& chef = r.AddChef(*r.fry, 3);
    r.fry->gameObject().GetComponent<game::SaveAndLoad>()->SaveLevel();
    r.RunSeconds(0.5f);
    const glm::vec3 start = chef.transform().position();
    const engine::Ref<engine::GameObject> object = &chef.gameObject();
    r.Press(r.ScreenOf(start));
    ASSERT_EQ(r.envoy->connectedStaf.Get(), object.Get());
    EXPECT_EQ(r.envoy->Level, 3);
    r.MoveTo(c.toCell ? r.CellAt(1) : r.PanelCorner());
    r.Run(1);
    EXPECT_FALSE(object->transform().GetChild(0)->gameObject().activeSelf()) << "body hidden";
    EXPECT_TRUE(r.envoy->gameObject().GetComponent<engine::Image>()->enabled());
    EXPECT_EQ(r.envoy->gameObject().GetComponent<engine::Image>()->sprite, "level3");
    r.Release();
    const float fromStart = object ? glm::distance(object->transform().position(), start) : 0.0f;
    r.RunSeconds(0.3f);

    const bool becomesIcon = c.occupied < 0 && c.toCell;
    EXPECT_FALSE(r.envoy->connectedStaf);
    EXPECT_FALSE(r.envoy->gameObject().GetComponent<engine::Image>()->enabled());
    EXPECT_EQ(static_cast<bool>(object), !becomesIcon);
    EXPECT_EQ(r.Shown(1), becomesIcon || c.occupied == 1);
    EXPECT_EQ(r.Level(1), becomesIcon ? 3 : (c.occupied == 1 ? 5 : 0));
    EXPECT_EQ(r.Stored("fry"), becomesIcon ? std::vector<int>{} : std::vector<int>{3});
    if (!becomesIcon) {
      EXPECT_TRUE(object->transform().GetChild(0)->gameObject().activeSelf()) << "body shown";
      EXPECT_EQ(chef.myBuild.Get(), r.fry) << "back at its station";
      EXPECT_FLOAT_EQ(fromStart, 0.0f) << "put back where its carry started";
    }
  }
}

// A chef carried by a touch while the mouse is held elsewhere: the board test and the drop
// follow the touch that carries it, never the pointer that went down first.
TEST(Envoy, ACarryFollowsTheTouchThatHoldsItNotAnotherPointer) {
  struct Case {
    const char* name;
    bool mouseOnBoard;  // the mouse held on a free cell, else over the restaurant
    bool dropOnCell;    // the touch lets go over cell 2, else over the restaurant
  };
  for (const Case& c :
       {Case{"let go over the restaurant, the mouse on the board", true, false},
        Case{"let go on a free cell, the mouse over the restaurant", false, true}}) {
    SCOPED_TRACE(c.name);
    BoardRestaurant r;
    r.RunSeconds(0.1f);
    game::AI& chef = r.AddChef(*r.fry, 3);
    r.fry->gameObject().GetComponent<game::SaveAndLoad>()->SaveLevel();
    r.RunSeconds(0.5f);
    const engine::Ref<engine::GameObject> object = &chef.gameObject();
    r.Press(c.mouseOnBoard ? r.CellAt(0) : r.Away());
    const glm::vec2 at = r.ScreenOf(chef.transform().position());
    r.scene().device().QueueTouch({1, at, engine::TouchPhase::Began});
    r.Run(2);
    ASSERT_EQ(r.envoy->connectedStaf.Get(), object.Get()) << "the touch picked the chef up";
    const glm::vec2 to = c.dropOnCell ? r.CellAt(1) : r.Away() + glm::vec2(0.0f, 40.0f);
    for (int s = 1; s <= 4; ++s) {
      r.scene().device().QueueTouch(
          {1, glm::mix(at, to, static_cast<float>(s) / 4.0f), engine::TouchPhase::Moved});
      r.Run(1);
    }
    r.scene().device().QueueTouch({1, to, engine::TouchPhase::Ended});
    r.RunSeconds(0.3f);
    r.Release();
    r.RunSeconds(0.3f);

    EXPECT_FALSE(r.Shown(0)) << "nothing arrived where the mouse was";
    EXPECT_EQ(r.Shown(1), c.dropOnCell);
    EXPECT_EQ(static_cast<bool>(object), !c.dropOnCell) << "the chef is in one place";
    EXPECT_EQ(r.Stored("fry"), c.dropOnCell ? std::vector<int>{} : std::vector<int>{3});
    if (!c.dropOnCell) {
      EXPECT_EQ(chef.myBuild.Get(), r.fry);
      EXPECT_TRUE(object->transform().GetChild(0)->gameObject().activeSelf()) << "body shown";
    }
  }
}

// Two chefs picked up by two touches at once: the envoy carries the first; the second is
// carried without it and goes back to its station wherever it is let go, so no chef is both an
// icon and in the roster, nor lost.
TEST(Envoy, ASecondChefPickedUpDuringACarryGoesBackToItsStation) {
  BoardRestaurant r;
  r.RunSeconds(0.1f);
  game::AI& first = r.AddChef(*r.fry, 2);
  game::AI& second = r.AddChef(*r.fry, 3);
  r.fry->gameObject().GetComponent<game::SaveAndLoad>()->SaveLevel();
  r.RunSeconds(0.5f);
  const engine::Ref<engine::GameObject> a = &first.gameObject(), b = &second.gameObject();
  const glm::vec2 atA = r.ScreenOf(first.transform().position());
  const glm::vec2 atB = r.ScreenOf(second.transform().position());
  ASSERT_GT(glm::distance(atA, atB), 20.0f);
  r.scene().device().QueueTouch({1, atA, engine::TouchPhase::Began});
  r.Run(2);
  r.scene().device().QueueTouch({1, atA, engine::TouchPhase::Stationary});
  r.scene().device().QueueTouch({2, atB, engine::TouchPhase::Began});
  r.Run(2);
  ASSERT_EQ(r.envoy->connectedStaf.Get(), a.Get());
  for (int s = 1; s <= 4; ++s) {
    const float f = static_cast<float>(s) / 4.0f;
    r.scene().device().QueueTouch({1, glm::mix(atA, r.Away(), f), engine::TouchPhase::Moved});
    r.scene().device().QueueTouch({2, glm::mix(atB, r.CellAt(2), f), engine::TouchPhase::Moved});
    r.Run(1);
  }
  r.scene().device().QueueTouch({1, r.Away(), engine::TouchPhase::Stationary});
  r.scene().device().QueueTouch({2, r.CellAt(2), engine::TouchPhase::Ended});
  r.Run(2);
  r.scene().device().QueueTouch({1, r.Away(), engine::TouchPhase::Ended});
  r.RunSeconds(0.3f);

  EXPECT_FALSE(r.Shown(2)) << "the second chef did not become an icon";
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(first.myBuild.Get(), r.fry);
  EXPECT_EQ(second.myBuild.Get(), r.fry);
  std::vector<int> stored = r.Stored("fry");
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (std::vector<int>{2, 3}));
  EXPECT_FALSE(r.envoy->connectedStaf);
}

}  // namespace
