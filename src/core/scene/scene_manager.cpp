#include "core/scene/scene_manager.h"

#include <cassert>
#include <stdexcept>

namespace engine {
namespace {

struct ManagerState {
  std::vector<SceneEntry> scenes;
  std::unique_ptr<Scene> active;
  int pending = -1;
  std::uint32_t seed = 1;
  Device* device = nullptr;
  std::function<void()> afterFrame;
  std::function<void(Scene&)> setup;
};

ManagerState& State() {
  static ManagerState state;
  return state;
}

}  // namespace

void SceneManager::SetSceneList(std::vector<SceneEntry> scenes) {
  State().scenes = std::move(scenes);
}

int SceneManager::sceneCount() { return static_cast<int>(State().scenes.size()); }

const SceneEntry& SceneManager::sceneEntry(int index) {
  if (index < 0 || index >= sceneCount())
    throw std::out_of_range("no scene with build index " + std::to_string(index));
  return State().scenes[static_cast<std::size_t>(index)];
}

void SceneManager::LoadScene(int index) {
  if (index < 0 || index >= sceneCount())
    throw std::out_of_range("no scene with build index " + std::to_string(index));
  State().pending = index;
}

Scene& SceneManager::LoadNow(int index) {
  ManagerState& s = State();
  if (index < 0 || index >= sceneCount())
    throw std::out_of_range("no scene with build index " + std::to_string(index));
  // The old scene goes first, so that singletons of the new one register themselves anew.
  s.active.reset();
  auto scene = std::make_unique<Scene>(s.scenes[static_cast<std::size_t>(index)].name, s.seed);
  scene->buildIndex(index);
  scene->UseDevice(s.device);  // the build already sees the screen it will run on
  s.scenes[static_cast<std::size_t>(index)].build(*scene);  // on a throw nothing is running
  return Run(std::move(scene));
}

Scene& SceneManager::Run(std::unique_ptr<Scene> scene) {
  ManagerState& s = State();
  s.active.reset();  // the old scene's objects are gone before the new one wakes
  s.active = std::move(scene);
  if (s.device) s.active->UseDevice(s.device);
  s.pending = -1;
  s.active->MakeCurrent();
  if (s.setup && !s.active->started()) s.setup(*s.active);
  if (!s.active->started()) s.active->Start();
  return *s.active;
}

Scene* SceneManager::active() { return State().active.get(); }

void SceneManager::Frame(float dt) {
  ManagerState& s = State();
  if (!s.active) return;
  s.active->Frame(dt);
  if (s.pending >= 0) LoadNow(std::exchange(s.pending, -1));
  if (s.afterFrame) s.afterFrame();
}

void SceneManager::SetAfterFrame(std::function<void()> hook) {
  State().afterFrame = std::move(hook);
}

void SceneManager::Reset() {
  ManagerState& s = State();
  s.active.reset();
  s.scenes.clear();
  s.pending = -1;
}

void SceneManager::SetSceneSetup(std::function<void(Scene&)> setup) {
  State().setup = std::move(setup);
}

void SceneManager::SetSeed(std::uint32_t seed) { State().seed = seed; }

void SceneManager::SetDevice(Device* device) {
  ManagerState& s = State();
  s.device = device;
  if (s.active) s.active->UseDevice(device);
}

}  // namespace engine
