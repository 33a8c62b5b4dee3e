// The board's records across restarts: a fresh board, a merge, a move and a placement, and the
// camera switch lock, which delays writes instead of dropping them.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/board_fixture.h"
#include "board/camera_switch_lock.h"

namespace {

using test::BoardRestaurant;

class FakeLock final : public engine::Component, public game::CameraSwitchLock {
 public:
  bool locked = false;
  bool SwitchLocked() const override { return locked; }
};

TEST(BoardSave, AFreshBoardRestoresEveryCellEmptyAndSaysSoOncePerCell) {
  BoardRestaurant r;
  r.RunSeconds(0.2f);
  const auto& lines = engine::Log::Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Load slot xx"), BoardRestaurant::kCells);
  for (int i = 0; i < BoardRestaurant::kCells; ++i) {
    EXPECT_FALSE(r.Shown(i));
    EXPECT_EQ(r.Level(i), 0);
  }
}

TEST(BoardSave, MergeMoveAndPlacementAreAsTheyWereLeftAfterARestart) {
  engine::SaveStore kept;
  {
    BoardRestaurant before;
    before.Put(0, 2);
    before.Put(1, 2);
    before.Put(3, 1);
    before.RunSeconds(0.2f);
    before.Drag(before.CellAt(0), before.CellAt(1));               // merge: cell 1 at level 3
    before.Drag(before.CellAt(1), before.CellAt(2));               // move it on to cell 2
    before.Drag(before.CellAt(3), before.StationAt(*before.fry));  // place the level-1 icon
    before.RunSeconds(0.5f);

    test::CarryOver(before.store(), kept);
  }
  BoardRestaurant after;
  after.RestartFrom(kept);
  EXPECT_EQ(after.Level(2), 3);
  EXPECT_TRUE(after.Shown(2));
  for (int i : {0, 1, 3}) {
    EXPECT_FALSE(after.Shown(i)) << i;
    EXPECT_EQ(after.Level(i), 0) << i;
  }
  EXPECT_EQ(after.Stored("fry"), std::vector<int>{1});
  EXPECT_EQ(after.LiveStaff("Chef"), 1);
}

// A stop in the frame of the release (before any delayed write) keeps each staff member once:
// a merge's two cells, and a placed icon's cell and its station's roster, are written together.
TEST(BoardSave, AMergeOrAPlacementIsWrittenWholeInTheFrameOfItsRelease) {
  engine::SaveStore merged, placed;
  {
    BoardRestaurant before;
    before.Put(0, 4);
    before.Put(1, 4);
    before.Put(3, 1);
    before.RunSeconds(0.2f);
    before.Drag(before.CellAt(0), before.CellAt(1));
    test::CarryOver(before.store(), merged);
    before.Drag(before.CellAt(3), before.StationAt(*before.fry));
    test::CarryOver(before.store(), placed);
  }
  {
    BoardRestaurant after;
    after.RestartFrom(merged);
    EXPECT_EQ(after.Level(1), 5);
    EXPECT_TRUE(after.Shown(1));
    EXPECT_FALSE(after.Shown(0)) << "the icon dropped on the merge is kept as well";
  }
  BoardRestaurant after;
  after.RestartFrom(placed);
  EXPECT_FALSE(after.Shown(3)) << "the placed icon is kept on the board as well";
  EXPECT_EQ(after.Stored("fry"), std::vector<int>{1});
}

TEST(BoardSave, ACameraSwitchLockDelaysWritesAndAHiddenPanelKeepsItsIcons) {
  for (const bool lockedWhileHidden : {true, false}) {
    SCOPED_TRACE(lockedWhileHidden ? "hidden during a camera switch" : "hidden without one");
    engine::SaveStore kept;
    {
      BoardRestaurant before;
      auto& lock = before.scene().CreateObject("Cameras").AddComponent<FakeLock>();
      for (game::SlotSave* save : before.saves) save->cc = &lock.gameObject();
      before.Put(0, 2);
      before.RunSeconds(0.2f);
      lock.locked = lockedWhileHidden;
      before.Put(1, 3);  // shown in the lock: its write waits for the lock's end
      before.panel->SetActive(false);
      before.RunSeconds(0.3f);
      lock.locked = false;
      before.RunSeconds(0.3f);

      test::CarryOver(before.store(), kept);
    }
    BoardRestaurant after;
    after.RestartFrom(kept);
    EXPECT_TRUE(after.Shown(0));
    EXPECT_EQ(after.Level(0), 2);
    EXPECT_TRUE(after.Shown(1));
    EXPECT_EQ(after.Level(1), 3);
  }
}

}  // namespace
