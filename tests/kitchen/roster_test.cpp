/*
 * Checks how a station's roster travels between the save store and the staff on the floor: a
 * stored list of levels is turned into staff over several frames, a scene seed stands in when no
 * list is stored, and a placed chef is written back. Stored lists and seeds are set before the
 * first frame, since that is when the roster begins to load.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "staff_fixture.h"
#include "support/temp_folder.h"

namespace {

using test::StaffRestaurant;

// Keeps the station's own order, so the tests also notice reordering. Each member must have a
// controller.
std::vector<int> LevelsOf(const game::BuildController& station) {
  std::vector<int> levels;
  for (const auto& member : station.myStaff) levels.push_back(member->controller->level);
  return levels;
}

TEST(StaffRoster, AStoredRosterComesBackOneStaffMemberAFrameAndIsNotWrittenAgain) {
  StaffRestaurant r;
  auto fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
  auto& roster = r.GiveRoster(*fry.station, "fry");
  engine::Transform& spawn = r.Point("Spawn", {-5.0f, 0.0f, 6.0f});
  roster.referancePos = &spawn;
  // Level 1 appears twice on purpose: equal levels are separate staff and must not be merged.
  r.store().SetIntList("fry", {1, 3, 1});
  r.Run(1);  // the roster's first frame: the first step at once
  ASSERT_EQ(fry.station->myStaff.size(), 1u);
  EXPECT_LT(glm::distance(fry.station->myStaff[0]->transform().position(), spawn.position()), 0.2f);
  // Anything the roster wrote from here on would replace this.
  r.store().SetIntList("fry", {7});

  std::vector<std::size_t> counts;
  for (int frame = 0; frame < 4; ++frame) {
    // Counted before each frame, so the first entry is the chef already there and the repeated 3
    // shows that nobody arrives after the list is used up.
    counts.push_back(fry.station->myStaff.size());
    r.Run(1);
  }
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 3}));  // 0.01 s apart: a frame each
  EXPECT_EQ(LevelsOf(*fry.station), (std::vector<int>{1, 3, 1}));
  for (const auto& member : fry.station->myStaff) {
    EXPECT_EQ(member->myBuild.Get(), fry.station);
    auto* drag = member->gameObject().GetComponent<game::DragManager>();
    EXPECT_TRUE(drag->used && drag->has);
  }
  r.RunSeconds(0.1f);
  // The 7 is still there, so neither loading nor the frames after it wrote the roster back.
  EXPECT_EQ(r.Stored("fry"), std::vector<int>{7});
  EXPECT_EQ(roster.levels, (std::vector<int>{1, 3, 1}));
}

TEST(StaffRoster, WithoutAStoredKeyTheSceneSeedIsUsedAndOtherwiseIgnored) {
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "saved" : "fresh");
    StaffRestaurant r;
    auto fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
    r.GiveRoster(*fry.station, "fry").startLevels = {2, 5};
    // An empty list still counts as saved: a station whose staff have all left must not get its
    // seed back.
    if (saved) r.store().SetIntList("fry", {});
    r.RunSeconds(0.1f);
    EXPECT_EQ(LevelsOf(*fry.station), saved ? std::vector<int>{} : (std::vector<int>{2, 5}));
  }
}

TEST(StaffRoster, APlacedChefSurvivesARestartThroughTheSaveFile) {
  test::TempFolder folder;
  const auto file = folder / "save.db";
  {
    // The block ends the first restaurant and its store before the same file is opened again, so
    // the level can only come back through the file.
    StaffRestaurant r;
    engine::SaveStore store(file);
    engine::UseSaveStore(r.scene(), store);
    auto fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
    r.GiveFloor(*fry.station);
    r.GiveRoster(*fry.station, "fry");
    r.Start();
    game::AI& chef = r.AddChef(*fry.station, 4);  // not recorded yet
    r.Run(2);
    // Picking up and releasing without moving is enough to place the chef, and that release is
    // what records level 4.
    r.Drag(chef).Sellected();
    r.Drag(chef).DeSellected();
    r.RunSeconds(0.05f);
  }
  StaffRestaurant r;
  engine::SaveStore store(file);
  engine::UseSaveStore(r.scene(), store);
  auto fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
  r.GiveRoster(*fry.station, "fry");
  r.Run(2);
  EXPECT_EQ(LevelsOf(*fry.station), std::vector<int>{4});
}

}  // namespace
