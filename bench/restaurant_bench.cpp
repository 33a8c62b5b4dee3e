// The cost of one frame of a running restaurant, after a minute of warm-up (customers seated,
// chefs cooking, waiters on their jobs):
//   demo     content/scenes/restaurant_demo.json: every station and table open, 8 chefs and
//            4 waiters of levels 1 to 6 (the default restaurant fully staffed)
//   stress   bench/restaurant_stress.json: 100 tables, 60 chefs, 40 waiters
//   1x .. 16x  bench/restaurant_scaled_<k>x.json: k times the demo's tables and staff, side by
//            side (written by content/source/make_content.py)
//
//   build/bench/bench/restaurant_bench
//   valgrind --tool=callgrind --toggle-collect='engine::Scene::Frame*'
//       build/bench/bench/restaurant_bench --exact demo 600
//     runs the warm-up and then exactly 600 frames; run it again with 1200 and divide the
//     difference of the two instruction counts by 600 for the cost of one frame (the warm-up,
//     which the toggle also counts, cancels out). bench/frame_cost.sh does this for each scene.
//   build/bench/bench/restaurant_bench --exact demo 600 --step 0.05
//     the same at another frame step. --exact also prints the number of agents and how many
//     walker steps so far the crowd steered round others and how many walked on their own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "agents/ai.h"
#include "core/content/scene_loader.h"
#include "core/nav/navigation.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "game_components.h"

namespace {

namespace fs = std::filesystem;
constexpr float kStep = 1.0f / 60.0f;

fs::path SceneFile(const std::string& which) {
  if (which == "stress") return fs::path(BENCH_DIR) / "restaurant_stress.json";
  if (which == "demo") return fs::path(CONTENT_DIR) / "scenes" / "restaurant_demo.json";
  return fs::path(BENCH_DIR) / ("restaurant_scaled_" + which + ".json");
}

struct Running {
  explicit Running(const std::string& which, float step = kStep) : scene(which, 1) {
    engine::UseSaveStore(scene, store);
    game::RegisterGameComponents();
    engine::Log::SetKeptLines(100);
    scene.MakeCurrent();
    engine::LoadSceneFile(scene, SceneFile(which), CONTENT_DIR);
    scene.Start();
    for (int i = static_cast<int>(60.0f / step + 0.5f); i > 0; --i) scene.Frame(step);
  }
  engine::SaveStore store;
  engine::Scene scene;
};

void BM_Restaurant(benchmark::State& state, const char* which) {
  Running running(which);
  for (auto _ : state) running.scene.Frame(kStep);
  state.counters["agents"] =
      static_cast<double>(running.scene.FindObjectsOfType<game::AI>().size());
  state.counters["game_seconds_per_wall_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kStep, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_Restaurant, Demo, "demo")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Restaurant, Stress, "stress")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Restaurant, Scaled1x, "1x")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Restaurant, Scaled4x, "4x")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Restaurant, Scaled16x, "16x")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 4 || (argc == 6 && std::string(argv[4]) == "--step")) &&
      std::string(argv[1]) == "--exact") {
    const float step = argc == 6 ? std::stof(argv[5]) : kStep;
    Running running(argv[2], step);
    for (int i = std::stoi(argv[3]); i > 0; --i) running.scene.Frame(step);
    std::printf("agents %zu\n", running.scene.FindObjectsOfType<game::AI>().size());
    const auto steps = running.scene.System<engine::NavigationSystem>().walkerSteps();
    std::printf("steered %lld\nalone %lld\n", static_cast<long long>(steps.steered),
                static_cast<long long>(steps.alone));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
