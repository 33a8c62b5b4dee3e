#include "core/save/scene_save.h"

namespace engine {

SaveStore& SceneSave::store() {
  if (given_) return *given_;
  if (!own_) own_ = std::make_unique<SaveStore>();
  return *own_;
}

SaveStore& SaveOf(Scene& scene) { return scene.System<SceneSave>().store(); }

void UseSaveStore(Scene& scene, SaveStore& store) { scene.System<SceneSave>().Use(store); }

}  // namespace engine
