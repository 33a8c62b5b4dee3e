/*
 * Checks the pools of points that agents and food items occupy: which point is handed out, what
 * happens when none is free, and which empty pools stop a scene from loading. GetPost marks a
 * point as used and remembers it as chosen; clearing used puts it back on offer. The first tests
 * run a pool inside a started world. The later ones build or load a scene without starting it and
 * expect a content error that names the exact place of the fault.
 */
#include <gtest/gtest.h>

#include "agents/food_controller.h"
#include "core/content/content_error.h"
#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/scene.h"
#include "game_components.h"
#include "support/game_world.h"

namespace {

using test::World;

// Matches by shared pointer identity, so it finds the pool's own entry and not an equal copy. A
// null or foreign point gives -1.
int IndexOf(const game::GetPointController& pool, const std::shared_ptr<game::PointsData>& p) {
  for (std::size_t i = 0; i < pool.points.size(); ++i)
    if (pool.points[i] == p) return static_cast<int>(i);
  return -1;
}

// With three points the calls give 0, 1, 2; once 1 is freed they give 1, and with nothing free, 1
// again. An exhausted pool therefore shares a point and does not refuse.
TEST(PointPool, HandsOutLowestFreeAndSharesWhenExhausted) {
  World world;
  auto& pool = *world.counter;  // three points
  world.Start();
  EXPECT_EQ(IndexOf(pool, pool.GetPost()), 0);
  EXPECT_EQ(IndexOf(pool, pool.GetPost()), 1);
  EXPECT_EQ(IndexOf(pool, pool.GetPost()), 2);
  pool.points[1]->used = false;
  EXPECT_EQ(IndexOf(pool, pool.GetPost()), 1);
  // Exhausted after handing out 1: the last one returned is returned again and stays held.
  EXPECT_EQ(IndexOf(pool, pool.GetPost()), 1);
  EXPECT_TRUE(pool.points[1]->used);
  for (auto& p : pool.points) EXPECT_TRUE(p->used);
}

TEST(PointPool, FreshPoolHeldByOthersStartsSharingAtTheFirstPoint) {
  World world;
  auto& pool = *world.counter;
  // The points are taken without GetPost, so the pool has no last returned point to share and has
  // to fall back on the first.
  for (auto& p : pool.points) p->used = true;
  world.Start();
  EXPECT_EQ(IndexOf(pool, pool.GetPost()), 0);
  EXPECT_EQ(pool.chosen, pool.points[0]);
}

TEST(PointPool, GetnumCountsFromOne) {
  World world;
  world.Start();
  // Asking advances the count: the second call gives 2 with nothing else done in between.
  EXPECT_EQ(world.counter->Getnum(), 1);
  EXPECT_EQ(world.counter->Getnum(), 2);
}

// At run time an empty pool is logged and does not throw. GetPost then returns null, and callers
// have to be ready for that.
TEST(PointPool, EmptyPoolIsAContentErrorAndHandsOutNothing) {
  World world;
  auto& empty = world.MakePool("Nowhere", 0, {});
  world.Start();
  EXPECT_TRUE(
      engine::Log::Contains("Content error: object \"Nowhere\", component "
                            "GetPointController, field \"points\": the point pool has "
                            "no points"));
  EXPECT_EQ(empty.GetPost(), nullptr);
  EXPECT_EQ(empty.chosen, nullptr);
}

TEST(PointPool, FoodSlotFreeGivesTheSlotBack) {
  World world;
  world.Start();
  engine::GameObject& item = world.scene().CreateObject("Item");
  auto& food = item.AddComponent<game::FoodController>();
  food.myPoint = world.slots->GetPost();
  // Keeps the slot at hand, because FoodSlotFree clears the item's own pointer and its used flag
  // is still to be checked.
  auto slot = food.myPoint;
  ASSERT_TRUE(slot->used);
  food.FoodSlotFree();
  EXPECT_FALSE(slot->used);
  EXPECT_EQ(food.myPoint, nullptr);
}

}  // namespace

namespace {

TEST(PointPoolCheck, LoadedSceneWithAnEmptyCounterPoolIsRefused) {
  engine::Scene scene("check", 1);
  engine::GameObject& kitchen = scene.CreateObject("Kitchen");
  // A station's queue of idle points may be empty; the counter's pools may not.
  scene.CreateObject("Queue", &kitchen.transform()).AddComponent<game::GetPointController>();
  // This first pass shows that the check does not simply refuse every empty pool; the same scene
  // fails only after TablePoints is added.
  EXPECT_NO_THROW(game::CheckPointPools(scene, "scenes/restaurant.json"));
  scene.CreateObject("TablePoints", &kitchen.transform()).AddComponent<game::GetPointController>();
  try {
    game::CheckPointPools(scene, "scenes/restaurant.json");
    // Reached only if nothing was thrown. It records the failure and returns, so it does not end
    // up in the catch below.
    FAIL() << "an empty counter pool must be refused";
  } catch (const engine::ContentError& e) {
    // Compares the full text, so the file, the object's path from the root, the component, the
    // field and the problem must all be reported.
    EXPECT_EQ(
        std::string(e.what()),
        "scenes/restaurant.json: object \"Kitchen/TablePoints\", component GetPointController, "
        "field \"points\": the point pool has no points");
  }
}

TEST(PointPoolCheck, WaitersNeedPatrolPoints) {
  engine::Scene scene("check", 1);
  // The waiter is only a template, so the check has to cover templates as well as objects placed
  // in the scene.
  engine::GameObject& waiter = scene.CreateTemplate("Waiter");
  waiter.AddComponent<game::AI>().isWaiter = true;
  EXPECT_THROW(game::CheckPointPools(scene, "scenes/restaurant.json"), engine::ContentError);

  engine::GameObject& patrol = scene.CreateObject("W8Points_Waiter");
  auto& pool = patrol.AddComponent<game::GetPointController>();
  // One point is enough, even one left at its defaults.
  pool.points.push_back(std::make_shared<game::PointsData>());
  EXPECT_NO_THROW(game::CheckPointPools(scene, "scenes/restaurant.json"));
}

}  // namespace

namespace {

// A loaded station needs waiting points: picking its staff up gives their points back there.
TEST(PointPoolCheck, LoadedStationWithoutWaitingPointsIsRefused) {
  // The JSON names its components by type, so the types are registered before the first load.
  game::RegisterGameComponents();
  // Shared by all cases and declared outside the loop, so it outlives each scene that uses it.
  engine::SaveStore store;
  const std::string pool = R"({"name": "Idle Points", "components": [{"type": "GetPointController",
      "fields": {"points": [POINTS]}}], "children": [{"name": "P0"}]})";
  // Builds the scene text from two parts that vary: the entries of the pool's list and the
  // station's field that refers to the pool.
  const auto scene = [&](const std::string& points, const std::string& poolField) {
    std::string p = pool;
    // The 6 is the length of the placeholder POINTS. The search is case-sensitive, so the
    // lower-case field name before it does not match.
    p.replace(p.find("POINTS"), 6, points);
    return R"({"objects": [{"name": "Fry Station", "components": [{"type": "BuildController",
        "fields": {)" +
           poolField + R"(}}], "children": [)" + p + "]}]}";
  };
  const std::string field = R"("points": "Fry Station/Idle Points")";
  struct Case {
    const char* name;
    std::string text;
    const char* problem;  // none: the scene loads
  };
  // In the last case the pool object still exists as a child, but no field refers to it; being a
  // child does not make it the station's pool.
  const Case cases[] = {
      {"one point", scene(R"({"TargetPosition": "Fry Station/Idle Points/P0"})", field), nullptr},
      {"empty pool", scene("", field), "the station's pool of waiting points has no points"},
      {"no pool", scene("", ""), "the station has no pool of waiting points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene loaded("station", 1);
    engine::UseSaveStore(loaded, store);
    try {
      engine::LoadSceneJson(loaded, c.text, "scenes/station.json", CONTENT_DIR);
      // Getting this far means the load succeeded, which is right only for the case without a
      // problem.
      EXPECT_EQ(c.problem, nullptr) << "the scene loaded";
    } catch (const engine::ContentError& e) {
      // Ends the test with the error's text if the good scene was refused, and keeps a null
      // problem out of the comparison at the end.
      ASSERT_NE(c.problem, nullptr) << e.what();
      EXPECT_EQ(e.where().file, "scenes/station.json");
      EXPECT_EQ(e.where().object, "Fry Station");
      EXPECT_EQ(e.where().component, "BuildController");
      EXPECT_EQ(e.where().field, "points");
      EXPECT_EQ(e.problem(), c.problem);
    }
  }
}

}  // namespace
