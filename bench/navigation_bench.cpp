// Navigation: building a restaurant's mesh, planning on it, and stepping crowds of walkers.
//
//   navigation_bench --benchmark_filter=NavigationStep/     ns per step (and per agent)
//   valgrind --tool=callgrind --toggle-collect='engine::NavigationSystem::Step(float)'
//       navigation_bench --benchmark_filter='NavigationStepFixed/512/'   (one command line)
//     instructions of the steps alone (60 warm-up steps and 100 timed ones): divide the
//     collected count by 160 steps x 512 agents.
//   navigation_bench --benchmark_filter='Scene'
//     the shipped restaurant and the demo after ten seconds of play: the whole mesh built
//     again (Rebuild), and a table switched on or off, which builds again only the tiles near
//     it (walkers plan their way again in both).
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/content/scene_loader.h"
#include "core/nav/nav_agent.h"
#include "core/nav/nav_build.h"
#include "core/nav/navigation.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "game_components.h"

namespace {

using engine::NavMeshAgent;

constexpr float kStep = 1.0f / 60.0f;

// A 20 x 30 m dining room and kitchen with 30 obstacles: twenty tables, four stations, a
// counter, two kitchen walls, a turned cashier's desk and two pillars.
struct Restaurant {
  engine::Scene scene;
  std::vector<NavMeshAgent*> agents;
  std::mt19937 random{7};

  Restaurant() {
    engine::GameObject& floor = scene.CreateObject("Floor");
    floor.transform().localScale({20, 1, 30});
    floor.transform().position({0, -0.5f, 0});
    floor.AddComponent<engine::NavMeshFloor>();
    for (float x : {-6.0f, -2.0f, 2.0f, 6.0f})
      for (float z : {-11.0f, -7.0f, -3.0f, 1.0f, 5.0f}) Obstacle({x, 0.4f, z}, {1.2f, 0.8f, 1.2f});
    for (float x : {-7.5f, -2.5f, 2.5f, 7.5f}) Obstacle({x, 0.5f, 12.5f}, {1.5f, 1, 1.5f});
    Obstacle({0, 0.5f, 8.5f}, {10, 1, 0.8f});
    Obstacle({-7, 1, 10.5f}, {6, 2, 0.2f});
    Obstacle({7, 1, 10.5f}, {6, 2, 0.2f});
    Obstacle({-8, 0.5f, -14}, {2, 1, 0.8f}, 30.0f);
    Obstacle({-4, 1.5f, 8.5f}, {0.4f, 3, 0.4f});
    Obstacle({4, 1.5f, -1.0f}, {0.4f, 3, 0.4f});
  }

  void Obstacle(glm::vec3 position, glm::vec3 size, float yaw = 0.0f) {
    engine::GameObject& o = scene.CreateObject("Obstacle");
    o.transform().position(position);
    o.transform().localScale(size);
    o.transform().eulerAngles({0, yaw, 0});
    o.AddComponent<engine::NavMeshObstacle>();
  }

  engine::NavigationSystem& navigation() { return scene.System<engine::NavigationSystem>(); }

  glm::vec3 RandomPoint() {
    std::uniform_real_distribution<float> x(-9.5f, 9.5f), z(-14.5f, 14.5f);
    for (;;)
      if (auto p = navigation().SamplePosition({x(random), 0, z(random)}, {0.2f, 1, 0.2f}))
        return *p;
  }

  void AddWalkers(int count) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject& o = scene.CreateObject("Walker");
      o.transform().position(RandomPoint());
      auto& agent = o.AddComponent<NavMeshAgent>();
      agents.push_back(&agent);
    }
  }

  // Gives a new destination to every agent that has none or has arrived.
  void KeepWalking() {
    for (NavMeshAgent* a : agents)
      if (!a->hasPath() || (a->remainingDistance() <= a->stoppingDistance && !a->pathPending()))
        a->SetDestination(RandomPoint());
  }
};

engine::NavBuildInput RestaurantInput() {
  Restaurant r;
  engine::NavBuildInput input;
  for (const auto& o : r.scene.objects()) {
    const engine::NavBox box{o->transform().localToWorldMatrix(), {0, 0, 0}, {1, 1, 1}};
    if (o->GetComponent<engine::NavMeshFloor>()) input.floors.push_back(box);
    if (o->GetComponent<engine::NavMeshObstacle>()) input.obstacles.push_back(box);
  }
  return input;
}

void BM_NavigationBuildRestaurant(benchmark::State& state) {
  const engine::NavBuildInput input = RestaurantInput();
  int polygons = 0;
  for (auto _ : state) {
    engine::NavBuildResult result = engine::BuildNavMesh(input);
    polygons = result.polygons;
    benchmark::DoNotOptimize(result.mesh.get());
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavigationBuildRestaurant)->Unit(benchmark::kMillisecond);

// From the entrance to the far kitchen corner, round tables and the counter.
void BM_NavigationPathQuery(benchmark::State& state) {
  Restaurant r;
  r.scene.Start();
  std::size_t corners = 0;
  for (auto _ : state) {
    auto path = r.navigation().FindPath({-9, 0, -14.5f}, {9, 0, 14});
    corners = path.size();
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_NavigationPathQuery)->Unit(benchmark::kMicrosecond);

// One navigation step with every agent walking to a random point (a new one on arrival).
void NavigationStep(benchmark::State& state) {
  Restaurant r;
  const int count = static_cast<int>(state.range(0));
  r.scene.Start();
  r.AddWalkers(count);
  auto& navigation = r.navigation();
  for (int i = 0; i < 60; ++i) {  // spread out and up to speed
    r.KeepWalking();
    navigation.Step(kStep);
  }
  for (auto _ : state) {
    state.PauseTiming();
    r.KeepWalking();
    state.ResumeTiming();
    navigation.Step(kStep);
  }
  state.counters["agent_steps"] =
      benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NavigationStep(benchmark::State& state) { NavigationStep(state); }
BENCHMARK(BM_NavigationStep)->Arg(32)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

// The same with a fixed count of steps, for instruction counts under callgrind.
void BM_NavigationStepFixed(benchmark::State& state) { NavigationStep(state); }
BENCHMARK(BM_NavigationStepFixed)
    ->Arg(32)
    ->Arg(128)
    ->Arg(512)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

// What the walk does every frame: sending each walker the destination it already has.
void BM_NavigationRepeatedDestination(benchmark::State& state) {
  Restaurant r;
  r.scene.Start();
  r.AddWalkers(128);
  std::vector<glm::vec3> targets;
  for (NavMeshAgent* a : r.agents) {
    targets.push_back(r.RandomPoint());
    a->SetDestination(targets.back());
  }
  for (auto _ : state)
    for (std::size_t i = 0; i < r.agents.size(); ++i)
      benchmark::DoNotOptimize(r.agents[i]->SetDestination(targets[i]));
  state.counters["calls"] =
      benchmark::Counter(128.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavigationRepeatedDestination)->Unit(benchmark::kMicrosecond);

// A restaurant scene of the game, loaded, started and played for ten seconds.
struct PlayedScene {
  explicit PlayedScene(const char* file) : scene(file, 1) {
    engine::UseSaveStore(scene, store);
    game::RegisterGameComponents();
    engine::Log::SetKeptLines(100);
    scene.MakeCurrent();
    engine::LoadSceneFile(scene, std::filesystem::path(CONTENT_DIR) / "scenes" / file, CONTENT_DIR);
    scene.Start();
    for (int i = 0; i < 600; ++i) scene.Frame(kStep);
  }
  engine::NavigationSystem& navigation() { return scene.System<engine::NavigationSystem>(); }
  engine::SaveStore store;
  engine::Scene scene;
};

void BM_NavigationSceneFullBuild(benchmark::State& state, const char* file) {
  PlayedScene played(file);
  for (auto _ : state) played.navigation().Rebuild();
  state.counters["polygons"] = played.navigation().polygonCount();
}
BENCHMARK_CAPTURE(BM_NavigationSceneFullBuild, Shipped, "restaurant.json")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavigationSceneFullBuild, Demo, "restaurant_demo.json")
    ->Unit(benchmark::kMillisecond);

// Table 5 is locked in the shipped restaurant and open in the demo; each iteration switches it
// the other way.
void BM_NavigationSceneTableSwitched(benchmark::State& state, const char* file) {
  PlayedScene played(file);
  engine::GameObject* table = nullptr;  // switched off objects are not found by name
  for (const auto& o : played.scene.objects())
    if (o->name() == "Table 5") table = o.get();
  if (!table) {
    state.SkipWithError("no Table 5");
    return;
  }
  for (auto _ : state) {
    table->SetActive(!table->activeSelf());
    benchmark::DoNotOptimize(played.navigation().hasMesh());
  }
  state.counters["polygons"] = played.navigation().polygonCount();
}
BENCHMARK_CAPTURE(BM_NavigationSceneTableSwitched, Shipped, "restaurant.json")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NavigationSceneTableSwitched, Demo, "restaurant_demo.json")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
