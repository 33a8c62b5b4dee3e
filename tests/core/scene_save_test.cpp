// Each scene reads and writes the store it was handed (or one of its own in memory): two scenes
// in one process never see each other's saves, and the scene manager hands the run's store to
// every scene before it wakes.
#include <memory>

#include <gtest/gtest.h>

#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"

namespace {

// Reads its scene's saved "Level" when it wakes, as game code loads its state.
class LevelReader : public engine::Behaviour {
 public:
  int level = -1;

 protected:
  void Awake() override { level = engine::SaveOf(scene()).GetInt("Level", 0); }
};

TEST(SceneSave, EachSceneSeesOnlyTheStoreItWasHanded) {
  engine::SaveStore first;
  engine::SaveStore second;
  first.SetInt("Level", 3);
  second.SetInt("Level", 7);
  engine::Scene a("a");
  engine::Scene b("b");
  engine::Scene alone("alone");
  engine::UseSaveStore(a, first);
  engine::UseSaveStore(b, second);
  EXPECT_EQ(&engine::SaveOf(a), &first);
  EXPECT_EQ(&engine::SaveOf(b), &second);
  EXPECT_EQ(engine::SaveOf(alone).GetInt("Level", 0), 0)
      << "a scene handed no store starts a new game";
  EXPECT_FALSE(engine::SaveOf(alone).HasFile()) << "and writes nothing to disk";
  engine::SaveOf(alone).SetInt("Level", 9);
  engine::SaveOf(a).SetInt("Level", 4);
  EXPECT_EQ(first.GetInt("Level"), 4);
  EXPECT_EQ(second.GetInt("Level"), 7);
  EXPECT_EQ(engine::SaveOf(alone).GetInt("Level"), 9);
  EXPECT_EQ(&engine::SaveOf(alone), &engine::SaveOf(alone)) << "its own store stays the same";
}

TEST(SceneSave, TheManagerHandsItsStoreToEverySceneBeforeItWakes) {
  engine::SaveStore run;
  run.SetInt("Level", 5);
  engine::SceneManager::SetSceneSetup(
      [&run](engine::Scene& scene) { engine::UseSaveStore(scene, run); });
  auto scene = std::make_unique<engine::Scene>("run");
  auto& reader = scene->CreateObject("reader").AddComponent<LevelReader>();
  engine::SceneManager::Run(std::move(scene));
  EXPECT_EQ(reader.level, 5);
  engine::SceneManager::Reset();
  engine::SceneManager::SetSceneSetup(nullptr);
}

}  // namespace
