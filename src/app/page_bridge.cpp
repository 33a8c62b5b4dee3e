// What the page (and its tests) may ask the running game in the browser: the run's summary, as
// the desktop prints it with --json, and where a named UI element or object lies on the canvas,
// so that a test taps it with a real touch. Nothing here changes the game.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <exception>
#include <string>

#include "app/script/input_player.h"
#include "app/script/input_script.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "game_summary.h"

namespace {

std::string g_answer;  // the last answer, alive until the next call

}  // namespace

extern "C" {

// The run's summary as JSON, with the save store's commits so far.
EMSCRIPTEN_KEEPALIVE const char* restaurant_summary() {
  nlohmann::json summary = game::EndSummary();
  engine::Scene* scene = engine::SceneManager::active();
  summary["commits"] = scene ? engine::SaveOf(*scene).Commits() : 0;
  g_answer = summary.dump();
  return g_answer.c_str();
}

// Stops the frames and commits the save (the page then writes it through): the state that a
// reload must find, as JSON like restaurant_summary's. restaurant_go runs the frames again.
EMSCRIPTEN_KEEPALIVE const char* restaurant_hold() {
  emscripten_pause_main_loop();
  if (engine::Scene* scene = engine::SceneManager::active()) engine::SaveOf(*scene).Flush();
  return restaurant_summary();
}
EMSCRIPTEN_KEEPALIVE void restaurant_go() { emscripten_resume_main_loop(); }

// Where target (an input script's position: {"ui": PATH}, {"object": PATH} or [x, y]) lies on
// the canvas, in its pixels from the top left, as JSON [x, y]; {"error": ...} when it names
// nothing.
EMSCRIPTEN_KEEPALIVE const char* restaurant_target(const char* target) {
  try {
    const std::string line = std::string(R"({"t": 0, "press": )") + target + "}\n";
    const app::InputScript script = app::ParseInputScript(line, "target");
    engine::Scene* scene = engine::SceneManager::active();
    if (!scene) throw std::runtime_error("no scene runs");
    const engine::Device& device = scene->device();
    const glm::vec2 at =
        app::InputPlayer(script).ScreenPosition(script.events.front(), device, scene);
    g_answer =
        nlohmann::json::array({at.x, static_cast<float>(device.screenHeight()) - at.y}).dump();
  } catch (const std::exception& e) {
    g_answer = nlohmann::json{{"error", e.what()}}.dump();
  }
  return g_answer.c_str();
}
}

#endif
