// The merge board's share of a frame, on the default restaurant (content/scenes/restaurant.json)
// with both boards full of icons (levels 1 to 6) and a staff member at each station:
//   Idle     the boards are only shown: their colliders follow the layout, the buy buttons
//            price the next purchase
//   Drag     an icon is being dragged back and forth between its board and the restaurant: the
//            icon and the staff member made for it follow the finger, the board's ray and the
//            station highlight run every frame
//
//   build/bench/bench/board_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "core/ui/ui.h"
#include "game_components.h"

namespace {

namespace fs = std::filesystem;
constexpr float kStep = 1.0f / 60.0f;

struct Running {
  Running() : scene("board", 1) {
    engine::UseSaveStore(scene, store);
    game::RegisterGameComponents();
    engine::Log::SetKeptLines(100);
    for (const char* kind : {"chef", "waiter"})
      for (int i = 1; i <= 12; ++i) {
        const std::string key = std::string("board.") + kind + "." + std::to_string(i);
        store.SetInt(key + "midSlot", 1 + (i - 1) % 6);
        store.SetBool(key + "midSlotEnable", true);
      }
    store.SetBool("slot.fry.slotGameSlot", true);  // a new game opens no station
    store.SetIntList("staff.fry", {1, 2});
    store.SetIntList("staff.waiters", {1, 2});
    scene.MakeCurrent();
    engine::LoadSceneFile(scene, fs::path(CONTENT_DIR) / "scenes" / "restaurant.json", CONTENT_DIR);
    scene.Start();
    for (int i = 0; i < 60 * 5; ++i) scene.Frame(kStep);
  }
  glm::vec2 Centre(const char* path) {
    engine::GameObject* o = scene.Find("Canvas");
    for (std::string rest = path; o && !rest.empty();) {
      const std::size_t slash = rest.find('/');
      const std::string name = rest.substr(0, slash);
      engine::GameObject* next = nullptr;
      for (engine::Transform* child : o->transform().children())
        if (child->gameObject().name() == name) next = &child->gameObject();
      o = next;
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    return o ? o->GetComponent<engine::RectTransform>()->screenCenter() : glm::vec2(540, 960);
  }
  engine::SaveStore store;
  engine::Scene scene;
};

void BM_BoardIdle(benchmark::State& state) {
  Running running;
  for (auto _ : state) running.scene.Frame(kStep);
}
BENCHMARK(BM_BoardIdle)->Unit(benchmark::kMicrosecond);

void BM_BoardDrag(benchmark::State& state) {
  Running running;
  const glm::vec2 cell = running.Centre("Kitchen Panel/Cell 1");
  const glm::vec2 kitchen(300.0f, 1500.0f);  // over the restaurant (screen y up)
  engine::Device& device = running.scene.device();
  device.QueueMousePosition(cell);
  device.QueueMouseButton(0, true);
  running.scene.Frame(kStep);
  int frame = 0;
  for (auto _ : state) {
    const float along = static_cast<float>(frame++ % 120) / 119.0f;
    device.QueueMousePosition(
        glm::mix(cell, kitchen, along < 0.5f ? along * 2.0f : 2.0f - along * 2.0f));
    running.scene.Frame(kStep);
  }
}
BENCHMARK(BM_BoardDrag)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
