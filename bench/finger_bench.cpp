// The cost of asking for the frame's fingers with the UI filters: every finger is ray-cast
// against the screen's UI, so the cost grows with the fingers down and the canvas's elements.
//
//   build/bench/bench/finger_bench
#include <benchmark/benchmark.h>

#include "core/finger/fingers.h"
#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/pointer_system.h"
#include "core/ui/ui.h"

namespace {

// A camera, `objects` plain world objects (the restaurant has about 200), a canvas of `elements`
// images in a grid (it has 5), three touches down and the mouse hovering.
void Fill(engine::Scene& scene, int elements, int objects) {
  scene.CreateObject("Camera").AddComponent<engine::Camera>().transform().position({0, 0, -10});
  for (int i = 0; i < objects; ++i) scene.CreateObject("Prop");
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  for (int i = 0; i < elements; ++i) {
    engine::GameObject& o = scene.CreateObject("Element", &canvas.transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchor = {static_cast<float>(i % 10) / 10.0f + 0.05f,
                   static_cast<float>(i / 10 % 10) / 10.0f + 0.05f};
    rect.size = {60, 60};
    o.AddComponent<engine::Image>();
  }
  scene.Start();
  scene.device().QueueMousePosition({100, 100});
  for (int id = 0; id < 3; ++id)
    scene.device().QueueTouch(
        {id, {300.0f + 200.0f * static_cast<float>(id), 900}, engine::TouchPhase::Began});
  scene.Frame(1.0f / 60.0f);
}

void BM_GetFingers(benchmark::State& state) {
  engine::Scene scene;
  Fill(scene, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const engine::FingerFilter filter{
      .ignoreStartedOverUi = true, .ignoreIsOverUi = true, .ignoreHover = true};
  for (auto _ : state) benchmark::DoNotOptimize(engine::GetFingers(scene, filter));
}
BENCHMARK(BM_GetFingers)
    ->Name("GetFingers")
    ->ArgNames({"elements", "objects"})
    ->Args({5, 0})
    ->Args({5, 200})
    ->Args({100, 200})
    ->Args({1000, 200});

}  // namespace

BENCHMARK_MAIN();
