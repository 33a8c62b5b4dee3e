/*
 * Loads scenes through the real loader into a fresh Scene, starts them, and checks the objects,
 * managers and log that result. Loaded bundles one scene with its own save store, and its
 * constructor fixes the order: store attached, log cleared, scene made current, file loaded, scene
 * started. The log, TableManager and AI_Data are reached through statics, so the tests read them
 * only after a load. One test feeds JSON text to the loader directly, to reach the path where
 * loading fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "agents/ai.h"
#include "agents/table_controller.h"
#include "core/content/scene_loader.h"
#include "core/nav/navigation.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/camera.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "core/ui/input.h"
#include "core/ui/ui.h"
#include "economy/ai_data.h"
#include "game_components.h"
#include "kitchen/bench_controller.h"
#include "kitchen/build_controller.h"
#include "kitchen/save_and_load.h"
#include "service/crowded_manager.h"
#include "service/service_counts.h"
#include "service/table_manager.h"

namespace {

namespace fs = std::filesystem;

struct Loaded {
  // The work is done in the constructor, so a test that declares a Loaded can inspect a started
  // scene at once; no frame has run yet.
  explicit Loaded(const char* file) : scene(file, 3) {
    engine::UseSaveStore(scene, store);
    game::RegisterGameComponents();
    // Emptying the log here means LogHas sees only lines from this load and later, not those of an
    // earlier test.
    engine::Log::Clear();
    scene.MakeCurrent();
    engine::LoadSceneFile(scene, fs::path(CONTENT_DIR) / "scenes" / file, CONTENT_DIR);
    scene.Start();
  }
  // The frame count is truncated to a whole number of 1/60 s steps: 0.1 s gives 6 frames and 120 s
  // gives 7200.
  void RunSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) scene.Frame(1.0f / 60.0f);
  }
  bool LogHas(const std::string& text) const {
    for (const auto& line : engine::Log::Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // Declared before the scene, so it is built first and destroyed last: the scene never outlives
  // the store it was given.
  engine::SaveStore store;
  engine::Scene scene;
};

TEST(Content, TheRestaurantHasItsStationsTablesCameraAndLabels) {
  Loaded r("restaurant.json");
  // The streamed message is evaluated only on failure, when the log has at least one line, so
  // front() is not called on an empty list. It prints the first line, which need not be the
  // matching one.
  EXPECT_FALSE(r.LogHas("Content error")) << engine::Log::Lines().front();

  int kitchens = 0, waiters = 0, benchObjects = 0;
  for (const auto& o : r.scene.objects()) {
    if (o->isTemplate()) continue;
    if (auto* station = o->GetComponent<game::BuildController>()) {
      (station->isWaiterBuild ? waiters : kitchens)++;
      EXPECT_TRUE(station->points && !station->points->points.empty()) << o->name();
      EXPECT_TRUE(station->arrow) << o->name();
    }
    if (o->GetComponent<game::BenchController>()) ++benchObjects;
  }
  EXPECT_EQ(kitchens, 4);
  EXPECT_EQ(waiters, 1);
  EXPECT_EQ(benchObjects, 8);
  // The eight benches counted above belong to inactive stations; walking objects() reaches them,
  // but this search does not return them.
  EXPECT_EQ(r.scene.FindObjectsOfType<game::BenchController>().size(), 0u)
      << "no station is open: the tutorial's first step unlocks the fry station";
  EXPECT_EQ(r.scene.FindObjectsOfType<game::TableController>().size(), 4u);
  EXPECT_EQ(game::TableManager::Instance()->tables.size(), 4u);
  EXPECT_EQ(game::TableManager::Instance()->foodTagList.size(), 0u);
  for (const char* pool : {"Points", "TablePoints", "W8Points_Waiter"})
    EXPECT_NE(r.scene.Find(pool), nullptr) << pool;
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->gameObject().CompareTag("MainCamera"));
  ASSERT_NE(game::AI_Data::instance.Get(), nullptr);
  EXPECT_EQ(game::AI_Data::instance->cookSpeedData.size(), 7u);

  // Framed for a portrait 540 x 960 window: the back of the kitchen, the entrance, the exit and
  // the outer tables are all in view, below the labels at the top.
  engine::Screen::SetSize(540, 960);
  for (const char* spot : {"Entrance", "Exit", "Fry Station", "Burger Station", "Cashier",
                           "Waiter Station", "Counter"}) {
    SCOPED_TRACE(spot);
    const engine::GameObject* object = nullptr;
    for (const auto& o : r.scene.objects())
      if (o->name() == spot) object = o.get();  // locked stations are inactive: Find skips them
    ASSERT_NE(object, nullptr);
    // z above 0 means the spot is in front of the camera. y grows upwards, so the limit of 0.9 x
    // 960 = 864 keeps the top 96 pixels free.
    const glm::vec3 s = camera->WorldToScreenPoint(object->transform().position());
    EXPECT_GT(s.z, 0.0f);
    EXPECT_GT(s.x, 0.0f);
    EXPECT_LT(s.x, 540.0f);
    EXPECT_GT(s.y, 0.0f);
    EXPECT_LT(s.y, 960.0f * 0.9f);
  }
  auto* nav = r.scene.FindSystem<engine::NavigationSystem>();
  r.RunSeconds(0.1f);
  nav = r.scene.FindSystem<engine::NavigationSystem>();
  ASSERT_NE(nav, nullptr);
  EXPECT_TRUE(nav->hasMesh());
}

TEST(Content, TheDemoRunsOnItsOwn) {
  Loaded r("restaurant_demo.json");
  EXPECT_EQ(r.scene.FindObjectsOfType<game::BenchController>().size(), 8u);
  EXPECT_EQ(r.scene.FindObjectsOfType<game::TableController>().size(), 8u);
  // Two simulated minutes with no input from the test: everything below has to come from the scene
  // itself.
  r.RunSeconds(120.0f);
  EXPECT_FALSE(r.LogHas("Content error")) << engine::Log::Lines().front();
  int chefs = 0, waiters = 0;
  for (const game::AI* agent : r.scene.FindObjectsOfType<game::AI>()) {
    if (agent->isChef) ++chefs;
    if (agent->isWaiter) ++waiters;
  }
  EXPECT_EQ(chefs, 8);
  EXPECT_EQ(waiters, 4);
  // The staff come from the stations' seeded rosters, levels 1 to 6 spread over the stations.
  std::map<std::string, std::vector<int>> levels;
  for (const game::AI* agent : r.scene.FindObjectsOfType<game::AI>())
    if (agent->controller && agent->myBuild)
      levels[agent->myBuild->gameObject().name()].push_back(agent->controller->level);
  // The order in which agents are found should not matter, so each list is sorted before it is
  // compared with the expected one.
  for (auto& [station, list] : levels) std::sort(list.begin(), list.end());
  const std::map<std::string, std::vector<int>> expected = {{"Fry Station", {1, 3}},
                                                            {"Burger Station", {2, 4}},
                                                            {"Pizza Station", {3, 5}},
                                                            {"Sushi Station", {4, 6}},
                                                            {"Waiter Station", {1, 2, 4, 6}}};
  EXPECT_EQ(levels, expected);
  const auto& counts = r.scene.System<game::ServiceCounts>();
  // Lower bounds rather than exact totals, falling from stage to stage because some customers can
  // still be between being served and being credited.
  EXPECT_GT(counts.customersServed, 5);
  EXPECT_GT(counts.customersPaid, 3);
  EXPECT_GT(counts.paymentsCredited, 2);
}

// Floor is valid and comes before the faulty object, so its absence at the end shows that objects
// already read are dropped too, not just the one that failed.
TEST(Content, ASceneWhoseBalancingTableIsTooShortIsRefusedWhole) {
  game::RegisterGameComponents();
  engine::SaveStore store;
  engine::Scene scene("short", 1);
  engine::UseSaveStore(scene, store);
  // The cooking table has seven lines: one price for each of the first seven chefs, not 51.
  const std::string text = R"({"objects": [
    {"name": "Floor"},
    {"name": "Tables", "components": [{"type": "AI_Data", "fields": {
      "cookSpeed_Txt": "tables/cook_speed.txt", "walkSpeed_Txt": "tables/walk_speed.txt",
      "chefCost_Txt": "tables/cook_speed.txt", "waiterCost_Txt": "tables/waiter_cost.txt",
      "fry_Txt": "tables/fry_cost.txt", "burger_Txt": "tables/burger_cost.txt",
      "pizza_Txt": "tables/pizza_cost.txt", "sushi_Txt": "tables/sushi_cost.txt",
      "table_Txt": "tables/table_cost.txt"}}]}]})";
  try {
    engine::LoadSceneJson(scene, text, "scenes/short.json", CONTENT_DIR);
    // Reached only if nothing was thrown; without it a load that wrongly succeeds would skip the
    // checks in the handler.
    ADD_FAILURE() << "the scene loaded";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.where().file, "tables/cook_speed.txt");
    EXPECT_EQ(e.where().object, "Tables");
    // cookSpeed_Txt names the same file and is accepted with its seven lines, so the error has to
    // name the field as well as the file.
    EXPECT_EQ(e.where().field, "chefCost_Txt");
  }
  EXPECT_EQ(scene.Find("Floor"), nullptr) << "nothing of the scene is left";
}

}  // namespace

namespace {

TEST(Content, EveryStationKeepsItsRosterUnderAKeyOfItsOwn) {
  // Lives outside the loop, so a key shared between the two scenes fails just like one shared
  // within a scene. Five stations in each of two files give the ten keys expected at the end.
  std::set<std::string> keys;
  for (const char* file : {"restaurant.json", "restaurant_demo.json"}) {
    SCOPED_TRACE(file);
    Loaded r(file);
    for (const auto& o : r.scene.objects()) {
      if (o->isTemplate() || !o->GetComponent<game::BuildController>()) continue;
      const auto* roster = o->GetComponent<game::SaveAndLoad>();
      ASSERT_TRUE(roster) << o->name();
      EXPECT_TRUE(roster->referanceObje) << o->name();
      EXPECT_TRUE(keys.insert(roster->myKey).second) << roster->myKey;
    }
  }
  EXPECT_EQ(keys.size(), 10u);
}

}  // namespace
