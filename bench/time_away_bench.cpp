// What the time away costs a returning player: the demo restaurant run for the whole capped
// absence (two hours of game time at the coarse step) and for ten minutes, from a fresh start as
// at the game's launch. Reported: wall seconds of one run-in and game seconds per wall second.
// In the window its progress frames add a little to this: a few frames a second once the run has
// taken half a second.
//
//   build/ci/bench/time_away_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/time_away.h"
#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "game_components.h"

namespace {

void BM_TimeAway(benchmark::State& state) {
  const auto ago = static_cast<std::int64_t>(state.range(0));
  double game = 0.0, wall = 0.0;
  for (auto _ : state) {
    engine::SaveStore store;
    game::RegisterGameComponents();
    engine::Log::SetKeptLines(100);
    const std::filesystem::path content = CONTENT_DIR;
    auto scene = std::make_unique<engine::Scene>("Demo", 1);
    engine::UseSaveStore(*scene, store);
    scene->MakeCurrent();
    engine::LoadSceneFile(*scene, content / "scenes" / "restaurant_demo.json", content);
    engine::SceneManager::Run(std::move(scene));
    const std::int64_t now = app::WallClockSeconds();
    store.SetInt(app::kLastCommitKey, static_cast<int>(now - ago));
    const app::AwayReport report = app::SimulateTimeAway(store, now);
    game += report.simulated;
    wall += report.wallSeconds;
    engine::SceneManager::Reset();
  }
  state.counters["run_in_wall_seconds"] = wall / static_cast<double>(state.iterations());
  state.counters["game_seconds_per_wall_second"] = wall > 0.0 ? game / wall : 0.0;
}

BENCHMARK(BM_TimeAway)->Arg(600)->Arg(2 * 60 * 60)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
