/*
 * Checks what happens when a chef is carried to a station that has no free place, and what the
 * station's marker says about it. FullKitchen sets up a full fry station around x = -6 and a
 * burger station with one free place around x = 6. The tests pick a chef up with Sellected, move
 * its transform, run frames so that the station below is noticed, and let go with DeSellected.
 * They then compare the arrows, the marker and the stored rosters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitchen/station_marker.h"
#include "staff_fixture.h"

namespace {

using test::StaffRestaurant;

constexpr const char* kEmpty = "Place a chef here";
constexpr const char* kFull = "Full: this chef goes back";

// A fry station of two places, full with chefs of levels 1 and 2, its full highlight and its
// marker; a burger station beside it with one chef of level 3.
struct FullKitchen {
  // Must stay the first member: the initialisers of fry and burger call it, and members are
  // initialised in declaration order.
  StaffRestaurant r;
  StaffRestaurant::Kitchen fry = r.MakeKitchen("Fry", 0, {-6, 0, 8});
  StaffRestaurant::Kitchen burger = r.MakeKitchen("Burger", 0, {6, 0, 8});
  game::StationMarker* marker = nullptr;
  engine::GameObject* markerShown = nullptr;

  FullKitchen() {
    for (auto* station : {fry.station, burger.station}) {
      r.GiveFloor(*station);
      // Two places each leaves fry at 2 of 2 and burger at 1 of 2 once the rosters below are
      // loaded.
      station->places = 2;
    }
    engine::GameObject& full = r.scene().CreateObject("Fry Full Arrow", &fry.station->transform());
    full.SetActive(false);
    fry.station->fullArrow = &full;
    markerShown = &r.scene().CreateObject("Fry Marker");
    marker = &fry.station->gameObject().AddComponent<game::StationMarker>();
    marker->station = fry.station;
    marker->marker = markerShown;
    marker->emptyText = kEmpty;
    marker->fullText = kFull;
    r.GiveRoster(*fry.station, "fry");
    r.GiveRoster(*burger.station, "burger");
    // Stored before the first frame, because the rosters read their lists once frames run. Staff
    // arrive one per frame, so the two frames below are enough for both fry chefs.
    r.store().SetIntList("fry", {1, 2});
    r.store().SetIntList("burger", {3});
    r.Run(2);
  }

  // at() throws on an empty list, so fetch the chef while it is still listed, before picking it
  // up.
  game::AI& BurgerChef() { return *burger.station->myStaff.at(0).Get(); }
};

TEST(FullStation, APlacedChefDroppedOnAFullStationIsRefusedAndGoesBack) {
  FullKitchen k;
  game::AI& chef = k.BurgerChef();
  const glm::vec3 start = chef.transform().position();

  k.r.Drag(chef).Sellected();
  chef.transform().position({-6.0f, 0.8f, 8.0f});
  // The arrows and RefusedBy follow where the chef is during a frame, so moving the transform
  // alone would not change them.
  k.r.Run(2);
  EXPECT_TRUE(k.fry.station->fullArrow->activeSelf()) << "the preview tells of the refusal";
  EXPECT_FALSE(k.fry.station->arrow->activeSelf());
  EXPECT_EQ(k.r.Controller(chef).RefusedBy(), k.fry.station);
  EXPECT_EQ(k.marker->Message(), kFull);
  EXPECT_TRUE(k.markerShown->activeSelf());

  k.r.Drag(chef).DeSellected();
  k.r.RunSeconds(0.1f);
  EXPECT_LT(glm::distance(chef.transform().position(), start), 0.01f);
  EXPECT_EQ(chef.myBuild.Get(), k.burger.station);
  EXPECT_EQ(k.r.Stored("fry"), (std::vector<int>{1, 2})) << "no third chef idles unseen";
  EXPECT_EQ(k.r.Stored("burger"), std::vector<int>{3});
  EXPECT_FALSE(k.fry.station->fullArrow->activeSelf());
  EXPECT_EQ(k.marker->Message(), "");
  EXPECT_FALSE(k.markerShown->activeSelf());
}

TEST(FullStation, ANewChefFromTheBoardIsRefusedByAFullStationAndTakenByOneWithRoom) {
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "the full fry station" : "the burger station with room");
    FullKitchen k;
    const glm::vec3 at = full ? glm::vec3(-6, 0.8f, 8) : glm::vec3(6, 0.8f, 8);
    engine::GameObject& copy = k.r.scene().Instantiate(*k.r.chefTemplate, at, test::kNoTurn);
    game::AI& chef = *copy.GetComponent<game::AI>();
    k.r.Drag(chef).Sellected();
    k.r.Run(1);
    k.r.Drag(chef).DeSellected();

    EXPECT_EQ(k.r.Controller(chef).UnDrag(), !full) << "a refused new chef stays an icon";
    k.r.RunSeconds(0.1f);
    // Fry stays at two in both cases; only burger can grow, from one to two.
    EXPECT_EQ(k.r.Stored("fry").size(), 2u);
    EXPECT_EQ(k.r.Stored("burger").size(), full ? 1u : 2u);
  }
}

TEST(FullStation, AChefOfAFullStationMayBePutDownOnItAgain) {
  FullKitchen k;
  // While this chef is carried, its own place must not count as taken, or the station would refuse
  // its own chef.
  game::AI& chef = *k.fry.station->myStaff.at(1).Get();
  k.r.Drag(chef).Sellected();
  // Moved by 1 in x and 0.5 in z, so being put down here can be told apart from being sent back to
  // the old spot.
  chef.transform().position({-5.0f, 0.8f, 8.5f});
  k.r.Run(1);
  EXPECT_TRUE(k.fry.station->arrow->activeSelf());
  EXPECT_FALSE(k.fry.station->fullArrow->activeSelf());
  EXPECT_EQ(k.r.Controller(chef).RefusedBy(), nullptr);
  k.r.Drag(chef).DeSellected();
  k.r.RunSeconds(0.1f);
  EXPECT_EQ(chef.myBuild.Get(), k.fry.station);
  EXPECT_LT(glm::distance(chef.transform().position(), glm::vec3(-5.0f, 0.0f, 8.5f)), 0.1f);
  EXPECT_EQ(k.r.Stored("fry"), (std::vector<int>{1, 2}));
}

TEST(StationMarkerText, AStationWithNobodyAtWorkAsksForStaff) {
  FullKitchen k;
  EXPECT_EQ(k.marker->Message(), "") << "staffed";
  for (int i = 0; i < 2; ++i) {
    // Index 0 both times: once the first chef has left the list, the second one has moved up to
    // the front.
    game::AI& chef = *k.fry.station->myStaff.at(0).Get();
    k.r.Drag(chef).Sellected();
    k.r.Controller(chef).LeaveCarriedRoster();  // turned back into an icon on the board
    k.r.scene().Destroy(chef.gameObject());
    k.r.Run(1);
  }
  EXPECT_EQ(k.marker->Message(), kEmpty);
  EXPECT_TRUE(k.markerShown->activeSelf());
  // No frame runs after this, so the message and the marker have to change at once.
  k.fry.station->gameObject().SetActive(false);  // a locked station asks for nothing
  EXPECT_EQ(k.marker->Message(), "");
  EXPECT_FALSE(k.markerShown->activeSelf());
}

}  // namespace
