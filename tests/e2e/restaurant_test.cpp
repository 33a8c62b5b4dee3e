// The restaurant running on its own: the shipped restaurant scene with its fry station open, two
// level-1 chefs, two level-1 waiters, four tables and a customer every 5 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "agents/ai.h"
#include "agents/table_controller.h"
#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "economy/game_data.h"
#include "game_components.h"
#include "game_summary.h"
#include "kitchen/build_controller.h"
#include "service/crowded_manager.h"
#include "service/service_counts.h"
#include "service/table_manager.h"
#include "support/service_watch.h"
#include "support/walk_watch.h"

namespace {

namespace fs = std::filesystem;
constexpr float kStep = 1.0f / 60.0f;

// An object of a scene that has not started yet (Find sees live objects only).
engine::GameObject& Named(const engine::Scene& scene, const std::string& name) {
  for (const auto& o : scene.objects())
    if (!o->isTemplate() && o->name() == name) return *o;
  throw std::runtime_error("no object " + name);
}

engine::Scene& StartRestaurant(engine::SaveStore& store, std::uint32_t seed) {
  game::RegisterGameComponents();
  auto scene = std::make_unique<engine::Scene>("Restaurant", seed);
  scene->MakeCurrent();
  engine::UseSaveStore(*scene, store);
  const fs::path content = CONTENT_DIR;
  engine::LoadSceneFile(*scene, content / "scenes" / "restaurant.json", content);

  Named(*scene, "Customers").GetComponent<game::CrowdedManager>()->customerTime = 5.0f;
  // As a saved game has it: the fry station bought, and the staff in the stations' stored rosters.
  store.SetBool("slot.fry.slotGameSlot", true);
  store.SetIntList("staff.fry", {1, 1});
  store.SetIntList("staff.waiters", {1, 1});
  game::BeginSummary();
  return engine::SceneManager::Run(std::move(scene));
}

// How long each agent has been working on its current order, in frames.
class OrderWatch {
 public:
  void Frame(const engine::Scene& scene) {
    for (const game::AI* agent : scene.FindObjectsOfType<game::AI>()) {
      const game::AIState* order = agent->activeOrder.get();
      auto& entry = since_[agent];
      if (entry.order != order) entry = {order, scene.frameCount()};
      const bool working = order && game::StateName(order) != "IdleState";
      if (working && scene.frameCount() - entry.frame > longest_) {
        longest_ = scene.frameCount() - entry.frame;
        longestWhat_ = agent->gameObject().name() + " in " + std::string(game::StateName(order));
      }
    }
  }
  double longestSeconds() const { return static_cast<double>(longest_) * kStep; }
  const std::string& longestWhat() const { return longestWhat_; }

 private:
  struct Entry {
    const game::AIState* order = nullptr;
    std::int64_t frame = 0;
  };
  std::map<const game::AI*, Entry> since_;
  std::int64_t longest_ = 0;
  std::string longestWhat_;
};

// Every walk took the time its path needs at its speed, and no customer waited long to pay or
// for a ready meal while a waiter was free.
void ExpectSteadyPace(const test::WalkWatch& walks, const test::ServiceWatch& service) {
  EXPECT_GT(walks.walksEnded(), 0);
  EXPECT_EQ(walks.jump(), 0.0f) << walks.jumpWhat();
  EXPECT_LE(walks.fastest(), 1.0f) << walks.fastestWhat();
  EXPECT_EQ(walks.shortest(), 0.0f) << walks.shortestWhat();
  EXPECT_EQ(walks.overdue(), 0.0f) << walks.overdueWhat();
  EXPECT_LE(service.longestPay(), 30.0f) << service.payWhat();
  EXPECT_LE(service.longestMeal(), 30.0f) << service.mealWhat();
}

int LiveNamed(const engine::Scene& scene, const std::string& name) {
  int n = 0;
  for (const auto& o : scene.objects())
    if (!o->isTemplate() && o->name() == name) ++n;
  return n;
}

TEST(Restaurant, RunsTenMinutesOnItsOwnAndEveryPaymentCountsExactly) {
  engine::SaveStore store;
  engine::Scene& scene = StartRestaurant(store, 11);
  engine::SceneManager::Frame(kStep);
  const double money0 = game::GameData::instance->totalMoney;
  const float gems0 = game::GameData::instance->totalGem;

  OrderWatch watch;
  test::WalkWatch walks(kStep);
  test::ServiceWatch service(kStep);
  for (int frame = 1; frame < 600 * 60; ++frame) {
    engine::SceneManager::Frame(kStep);
    watch.Frame(scene);
    walks.Frame(scene);
    service.Frame(scene);
  }
  ExpectSteadyPace(walks, service);

  const game::ServiceCounts& counts = scene.System<game::ServiceCounts>();
  EXPECT_GT(counts.customersServed, 20);
  EXPECT_GT(counts.customersPaid, 15);
  EXPECT_GT(counts.customersGone, 10);
  EXPECT_GT(counts.paymentsCredited, 10);
  const double money = game::GameData::instance->totalMoney;
  EXPECT_EQ(money - money0, 40.0f * static_cast<float>(counts.paymentsCredited));
  const int inFlight = LiveNamed(scene, "Gem(Clone)");
  EXPECT_EQ(game::GameData::instance->totalGem - gems0,
            static_cast<float>(counts.gemsSent - inFlight));
  EXPECT_LE(watch.longestSeconds(), 120.0) << watch.longestWhat();

  // Every table is free, or held by its customer or by its cleaning job, and never both free and
  // held; a customer that has paid no longer holds its table.
  game::TableManager* manager = game::TableManager::Instance();
  std::map<const game::TableController*, int> free, customers, cleaning;
  for (const auto& t : manager->tables) ++free[t.Get()];
  for (const game::AI* agent : scene.FindObjectsOfType<game::AI>()) {
    // A customer that has paid is on its way out: the table is the cleaning job's.
    if (!agent->isWaiter && !agent->isChef && agent->myTable && !agent->payed)
      ++customers[agent->myTable.Get()];
    if (agent->isWaiter && agent->cleaned && agent->cleaned->table)
      ++cleaning[agent->cleaned->table->GetComponent<game::TableController>()];
  }
  for (const auto& job : manager->cleanList)
    ++cleaning[job->table->GetComponent<game::TableController>()];
  const auto tables = scene.FindObjectsOfType<game::TableController>();
  ASSERT_EQ(tables.size(), 4u);
  for (const game::TableController* table : tables) {
    SCOPED_TRACE(table->gameObject().name());
    EXPECT_LE(free[table], 1);
    EXPECT_LE(customers[table], 1);
    EXPECT_LE(cleaning[table], 1);
    EXPECT_NE(free[table] == 1, customers[table] + cleaning[table] > 0);
  }
  engine::SceneManager::Reset();
}

TEST(Restaurant, AFixedSeedGivesTheSameSummaryTwice) {
  auto run = [] {
    engine::SaveStore store;
    StartRestaurant(store, 5);
    for (int frame = 0; frame < 200 * 60; ++frame) engine::SceneManager::Frame(kStep);
    nlohmann::json summary = game::EndSummary();
    engine::SceneManager::Reset();
    return summary;
  };
  const nlohmann::json first = run();
  const nlohmann::json second = run();
  EXPECT_GT(first["customersPaid"].get<int>(), 3) << first.dump();
  EXPECT_EQ(first, second) << first.dump() << "\n" << second.dump();
}

// The full restaurant of the demo keeps serving on every seed: no pair of agents blocks the
// others for good (two walkers once stood nose to nose for the rest of the run).
// One test a seed, so that the seeds run side by side.
class FullRestaurant : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(FullRestaurant, KeepsServing) {
  const std::uint32_t seed = GetParam();
  engine::SaveStore store;
  game::RegisterGameComponents();
  auto demo = std::make_unique<engine::Scene>("Demo", seed);
  engine::UseSaveStore(*demo, store);
  demo->MakeCurrent();
  const fs::path content = CONTENT_DIR;
  engine::LoadSceneFile(*demo, content / "scenes" / "restaurant_demo.json", content);
  game::BeginSummary();
  engine::Scene& scene = engine::SceneManager::Run(std::move(demo));
  OrderWatch watch;
  test::WalkWatch walks(kStep);
  test::ServiceWatch service(kStep);
  int paidBeforeLastQuarter = 0;
  constexpr int kFrames = 900 * 60;
  for (int frame = 0; frame < kFrames; ++frame) {
    engine::SceneManager::Frame(kStep);
    watch.Frame(scene);
    walks.Frame(scene);
    service.Frame(scene);
    if (frame == kFrames * 3 / 4)
      paidBeforeLastQuarter = scene.System<game::ServiceCounts>().customersPaid;
  }
  EXPECT_LE(watch.longestSeconds(), 120.0) << watch.longestWhat();
  ExpectSteadyPace(walks, service);
  EXPECT_GT(scene.System<game::ServiceCounts>().customersPaid, paidBeforeLastQuarter + 10)
      << "customers still pay in the last quarter of the run";
  engine::SceneManager::Reset();
}

INSTANTIATE_TEST_SUITE_P(EverySeed, FullRestaurant, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
