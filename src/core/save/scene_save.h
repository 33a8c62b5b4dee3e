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

  SaveStore& store();
  // From now on the scene reads and writes store, which must outlive its use here.
  void Use(SaveStore& store) { given_ = &store; }

 private:
  SaveStore* given_ = nullptr;
  std::unique_ptr<SaveStore> own_;  // made on first use when none was given
};

// The store of scene.
SaveStore& SaveOf(Scene& scene);
// Hands store to scene (see SceneSave::Use).
void UseSaveStore(Scene& scene, SaveStore& store);

}  // namespace engine
