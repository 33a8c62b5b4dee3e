// The save store that a scene's game code reads and writes (scene.System<SceneSave>()).
//
// The run owns its store and hands it to each scene it runs (UseSaveStore, before the scene
// starts); a scene that was handed none (a test, a benchmark) gets a store of its own in memory
// only, so that it plays as a new game and writes nothing to disk. There is no process-wide
// store: two scenes in one process each see the store they were given.
#pragma once

#include <memory>

#include "core/save/save_store.h"
#include "core/scene/scene.h"

namespace engine {

class SceneSave final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Passive;
  explicit SceneSave(Scene&) {}
  void Step(float) override {}

  SaveStore& store() { return given_ ? *given_ : OwnStore(); }
  // From now on the scene reads and writes store, which must outlive its use here.
  void Use(SaveStore& store) { given_ = &store; }

 private:
  SaveStore& OwnStore();
  SaveStore* given_ = nullptr;
  std::unique_ptr<SaveStore> own_;  // made on first use when none was given
};

// The store of scene. Inline: game code asks for it every frame.
inline SaveStore& SaveOf(Scene& scene) { return scene.System<SceneSave>().store(); }
// Hands store to scene (see SceneSave::Use).
void UseSaveStore(Scene& scene, SaveStore& store);

// A scene's store, looked up on first use and then kept, for components that read or write it
// every frame: a scene is handed its store before it starts, and the store outlives the scene.
class KeptSave {
 public:
  SaveStore& Of(Scene& scene) {
    if (!store_) store_ = &SaveOf(scene);
    return *store_;
  }

 private:
  SaveStore* store_ = nullptr;
};

}  // namespace engine
