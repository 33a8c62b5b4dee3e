/*
 * Hands a scene its store, or builds a fallback that later calls reuse.
 */
#include "core/save/scene_save.h"

namespace engine {

SaveStore& SceneSave::OwnStore() {
  if (!own_) own_ = std::make_unique<SaveStore>();
  return *own_;
}

void UseSaveStore(Scene& scene, SaveStore& store) { scene.System<SceneSave>().Use(store); }

}  // namespace engine
