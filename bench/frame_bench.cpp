// The cost of the per-frame step itself: a frame of a scene whose behaviours do nothing.
//
//   build/bench/bench/frame_bench
//   valgrind --tool=callgrind --toggle-collect='engine::Scene::Frame*'
//       build/bench/bench/frame_bench --exact 10000 1000   (one command)
//     runs exactly 1000 frames of 10000 components: instructions / (1000 * 10000) is the cost
//     of one component-frame.
#include <benchmark/benchmark.h>

#include <string>

#include "core/scene/scene.h"

namespace {

class Empty final : public engine::Behaviour {
 protected:
  void Update() override {}
};

void Fill(engine::Scene& scene, int count) {
  for (int i = 0; i < count; ++i) scene.CreateObject("o").AddComponent<Empty>();
  scene.Start();
  scene.Frame(1.0f / 60.0f);
}

void BM_Frame(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Scene scene;
  Fill(scene, count);
  for (auto _ : state) scene.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Name("Frame")->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--exact") {
    engine::Scene scene;
    Fill(scene, std::stoi(argv[2]));
    for (int i = std::stoi(argv[3]); i > 0; --i) scene.Frame(1.0f / 60.0f);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
