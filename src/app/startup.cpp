#include "app/startup.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/scene_loader.h"
#include "core/scene_manager.h"
#include "game_components.h"
#include "game_summary.h"

namespace app {
namespace {

std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("RESTAURANT_CONTENT"); dir && *dir) return dir;
  return CONTENT_DIR;
}

}  // namespace

Startup::Startup(const Options& options) {
  game::RegisterGameComponents();
  engine::SceneManager::SetSeed(options.seed);
  const std::filesystem::path content = ContentDir();
  engine::LoadSceneList(content);
  if (!options.scenePath.empty()) {
    auto scene = std::make_unique<engine::Scene>(
        std::filesystem::path(options.scenePath).stem().string(), options.seed);
    engine::LoadSceneFile(*scene, options.scenePath, content);
    engine::SceneManager::Run(std::move(scene));
  } else if (engine::SceneManager::sceneCount() > 0) {
    engine::SceneManager::LoadNow(0);
  } else {
    engine::SceneManager::Run(std::make_unique<engine::Scene>("Empty", options.seed));
  }
  game::BeginSummary();
}

Startup::~Startup() { engine::SceneManager::Reset(); }

}  // namespace app
