/*
 * Gives the debug overlay its callbacks. The active scene is looked up at each call, so scene
 * changes are followed; without one, no lines come back.
 */
#include "app/game_debug_hooks.h"

#include "app/window/debug_hooks.h"
#include "core/scene/scene_manager.h"
#include "game_summary.h"

namespace app {

void InstallGameDebugHooks() {
  DebugOverlayHooks& hooks = DebugOverlay();
  hooks.stateName = [](const engine::GameObject& agent) { return game::AgentStateName(agent); };
  hooks.extraLines = [] {
    engine::Scene* scene = engine::SceneManager::active();
    return scene ? game::ServiceLines(*scene) : std::vector<std::string>{};
  };
}

}  // namespace app
