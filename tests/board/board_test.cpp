// The merge board driven by the mouse through the pointer layer: moves, merges, the own place,
// an occupied cell, placement at a station and the release away from one, the icon and the
// body swapping over the board's edge, and levels above 6.
#include <gtest/gtest.h>

#include "board/board_fixture.h"

namespace {

using test::BoardRestaurant;

TEST(BoardDrop, MergesOnlyEqualLevelsIntoTheTargetsCell) {
  struct Case {
    int dropped, target;
    int targetAfter;
    std::string picture;
    std::string label;
  };
  for (const Case& c :
       {Case{2, 2, 3, "level3", "3"}, Case{2, 3, 3, "level3", "3"}, Case{6, 6, 7, "level6", "7"}}) {
    SCOPED_TRACE(std::to_string(c.dropped) + " on " + std::to_string(c.target));
    BoardRestaurant r;
    auto& label =
        r.scene().CreateObject("Label", &r.icons[1]->transform()).AddComponent<engine::Text>();
    r.icons[1]->levelText = &label;
    r.Put(0, c.dropped);
    r.Put(1, c.target);
    r.RunSeconds(0.2f);
    r.Drag(r.CellAt(0), r.CellAt(1));
    r.RunSeconds(0.7f);
    const bool merged = c.dropped == c.target;
    EXPECT_EQ(r.Level(1), c.targetAfter);
    EXPECT_EQ(r.Picture(1), c.picture);
    EXPECT_EQ(label.text, c.label);
    EXPECT_EQ(r.Shown(0), !merged);
    EXPECT_EQ(r.Level(0), merged ? 0 : c.dropped);
    EXPECT_EQ(engine::Log::Contains("Merge icon ici"), merged);
    EXPECT_EQ(r.LiveStaff("Chef"), 0) << "the staff member made for the drag is gone";
    EXPECT_TRUE(r.Stored("fry").empty());
  }
}

TEST(BoardDrop, AFreeCellTakesTheIconAndItsOwnPlaceOrAShownCellChangeNothing) {
  struct Case {
    const char* name;
    int target;  // where the icon of cell 0 is dropped
    bool edge;   // beside the target's icon, on the cell
  };
  for (const Case& c : {Case{"a free cell", 2, false}, Case{"its own cell", 0, false},
                        Case{"beside a shown icon", 1, true}}) {
    SCOPED_TRACE(c.name);
    BoardRestaurant r;
    r.Put(0, 2);
    r.Put(1, 4);
    r.RunSeconds(0.2f);
    r.Drag(r.CellAt(0), c.edge ? r.CellEdge(c.target) : r.CellAt(c.target));
    r.RunSeconds(0.7f);
    const bool moved = c.target == 2;
    EXPECT_EQ(r.Shown(0), !moved);
    EXPECT_EQ(r.Level(0), moved ? 0 : 2);
    EXPECT_EQ(r.Shown(2), moved);
    EXPECT_EQ(r.Level(2), moved ? 2 : 0);
    EXPECT_EQ(r.Level(1), 4);
    EXPECT_EQ(engine::Log::Contains("De lelected ici"), moved);
    EXPECT_FALSE(engine::Log::Contains("Merge icon ici"));
    EXPECT_EQ(r.icons[0]->transform().parent(), &r.cells[0]->transform()) << "back in its cell";
    EXPECT_EQ(r.icons[0]->transform().position(), r.cells[0]->transform().position());
    EXPECT_EQ(r.LiveStaff("Chef"), 0);
  }
}

TEST(BoardDrop, OverAStationThePlacedChefLeavesTheBoardElsewhereTheBoardStays) {
  for (const bool overStation : {true, false}) {
    SCOPED_TRACE(overStation ? "over the fry station" : "away from any station");
    BoardRestaurant r;
    r.Put(0, 2);
    r.RunSeconds(0.2f);
    r.Drag(r.CellAt(0), overStation ? r.StationAt(*r.fry) : r.Away());
    r.RunSeconds(0.7f);
    EXPECT_EQ(r.Shown(0), !overStation);
    EXPECT_EQ(r.Level(0), overStation ? 0 : 2);
    EXPECT_EQ(r.LiveStaff("Chef"), overStation ? 1 : 0);
    EXPECT_EQ(r.Stored("fry"), overStation ? std::vector<int>{2} : std::vector<int>{});
    EXPECT_EQ(r.fry->arrow->activeSelf(), false) << "the highlight goes out with the release";
  }
}

TEST(BoardDrag, IconAndBodySwapAtTheBoardsEdgeEveryFrame) {
  BoardRestaurant r;
  r.Put(0, 1);
  r.RunSeconds(0.2f);
  game::SlotManager& icon = *r.icons[0];
  const auto* image = icon.gameObject().GetComponent<engine::Image>();
  r.Press(r.CellAt(0));
  ASSERT_TRUE(icon.myStaf);
  engine::GameObject* body = icon.myStafMesh.Get();
  ASSERT_NE(body, nullptr);
  for (int pass = 0; pass < 2; ++pass) {
    r.MoveTo(r.Away(), 2);
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(body->activeSelf());
    EXPECT_TRUE(r.fry->arrow->activeSelf() == false);
    r.MoveTo(r.PanelCorner(), 2);  // the board's background, off every cell
    EXPECT_TRUE(image->enabled());
    EXPECT_FALSE(body->activeSelf());
  }
  EXPECT_EQ(glm::vec2(icon.transform().position()), r.PanelCorner()) << "the icon follows";
  r.Release();
  EXPECT_TRUE(image->enabled());
  EXPECT_FALSE(icon.myStaf);
}

TEST(BoardDrag, AReleasedDragOverAStationWhileOverTheBoardPlacesNothing) {
  // The spawned staff member may stand above a station while the finger is on the board: the
  // move still happens once, and nobody is placed as well.
  BoardRestaurant r;
  r.Put(0, 3);
  r.RunSeconds(0.2f);
  r.Press(r.CellAt(0));
  r.MoveTo(r.StationAt(*r.fry));
  r.MoveTo(r.CellAt(2));
  r.icons[0]->myStaf->transform().position(r.fry->transform().position() + glm::vec3(0, 3, 0));
  r.Run(1);
  r.Release();
  r.RunSeconds(0.7f);
  EXPECT_EQ(r.Level(2), 3);
  EXPECT_FALSE(r.Shown(0));
  EXPECT_EQ(r.LiveStaff("Chef"), 0);
  EXPECT_TRUE(r.Stored("fry").empty());
}

}  // namespace
