#include "app/startup.h"

#include <memory>

#include "core/scene_manager.h"
#include "game_components.h"
#include "game_summary.h"

namespace app {

Startup::Startup(const Options& options) {
  game::RegisterGameComponents();
  engine::SceneManager::SetSeed(options.seed);
  engine::SceneManager::Run(std::make_unique<engine::Scene>("Empty", options.seed));
  game::BeginSummary();
}

Startup::~Startup() { engine::SceneManager::Reset(); }

}  // namespace app
