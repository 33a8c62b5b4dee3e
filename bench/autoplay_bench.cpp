// The cost of one look and decision of the player robot (what it does about once a game second),
// on a running restaurant after a minute of warm-up:
//   Restaurant  content/scenes/restaurant.json: the shipped start, locked slots and all
//   Demo        content/scenes/restaurant_demo.json: every station and table open and staffed
//
//   build/bench/bench/autoplay_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/autoplay/policy.h"
#include "app/autoplay/scene_look.h"
#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "game_components.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Running {
  explicit Running(const std::string& file) : scene(file, 1) {
    engine::UseSaveStore(scene, store);
    game::RegisterGameComponents();
    engine::Log::SetKeptLines(100);
    scene.MakeCurrent();
    engine::LoadSceneFile(scene, std::filesystem::path(CONTENT_DIR) / "scenes" / file, CONTENT_DIR);
    scene.Start();
    for (int i = static_cast<int>(60.0f / kStep + 0.5f); i > 0; --i) scene.Frame(kStep);
  }
  engine::SaveStore store;
  engine::Scene scene;
};

void BM_LookAndDecide(benchmark::State& state, const char* file) {
  Running running(file);
  for (auto _ : state) {
    const app::autoplay::SceneLook look = app::autoplay::LookAt(running.scene);
    benchmark::DoNotOptimize(app::autoplay::Decide(look));
  }
}
BENCHMARK_CAPTURE(BM_LookAndDecide, Restaurant, "restaurant.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookAndDecide, Demo, "restaurant_demo.json")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
