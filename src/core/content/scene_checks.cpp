/*
 * Keeps one process-wide list of scene checks, which run in the order they were added.
 */
#include "core/content/scene_checks.h"

#include <utility>
#include <vector>

#include "core/content/scene_loader.h"

namespace engine {
namespace {

// Built on first use, so checks can be added even during static initialisation.
std::vector<SceneCheck>& SceneChecks() {
  static std::vector<SceneCheck> checks;
  return checks;
}

}  // namespace

void AddSceneCheck(SceneCheck check) { SceneChecks().push_back(std::move(check)); }

void loading::RunSceneChecks(const Scene& scene, const std::string& file) {
  for (const SceneCheck& check : SceneChecks()) check(scene, file);
}

}  // namespace engine
