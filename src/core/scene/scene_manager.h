// The list of scenes by build index, and the one scene that is running.
//
// A scene is made by its builder, which fills a new Scene (the scene-file loader provides
// builders for files). LoadScene during a frame takes effect when that frame has ended: the old
// scene is destroyed and the new one built and started.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/scene.h"

namespace engine {

struct SceneEntry {
  std::string name;
  std::function<void(Scene&)> build;  // may throw (bad content); then nothing is loaded
};

class SceneManager {
 public:
  static void SetSceneList(std::vector<SceneEntry> scenes);
  static int sceneCount();
  // The list's entry at index (its name and how it is built); throws for an index out of range.
  static const SceneEntry& sceneEntry(int index);
  // Asks for the scene at index; it replaces the running one after the current frame.
  static void LoadScene(int index);
  // Destroys the running scene, then builds and starts the scene at index. If the build
  // throws (bad content), no scene is running afterwards and the error propagates.
  static Scene& LoadNow(int index);
  // Runs a scene built by other means (tests, --scene PATH).
  static Scene& Run(std::unique_ptr<Scene> scene);
  static Scene* active();
  // One frame of the running scene, then any scene load it asked for, then the after-frame hook.
  static void Frame(float dt);
  // Runs after every frame (the runner commits the save store here). nullptr: nothing.
  static void SetAfterFrame(std::function<void()> hook);
  // Destroys the running scene and forgets the list.
  static void Reset();
  // Runs on every scene run from now on, before it starts (the runner hands it the save store).
  // nullptr: nothing.
  static void SetSceneSetup(std::function<void(Scene&)> setup);
  // Seed of the scenes made from now on.
  static void SetSeed(std::uint32_t seed);
  // The device that the running scene and every scene run from now on read (the window's);
  // nullptr: each scene reads a device of its own. The device must outlive its use here.
  static void SetDevice(Device* device);
};

// While it lives, the running scene and the scenes loaded after it read device (the window's
// or a runner's); afterwards each scene reads a device of its own again.
class DeviceInUse {
 public:
  explicit DeviceInUse(Device& device) { SceneManager::SetDevice(&device); }
  ~DeviceInUse() { SceneManager::SetDevice(nullptr); }
  DeviceInUse(const DeviceInUse&) = delete;
  DeviceInUse& operator=(const DeviceInUse&) = delete;
};

}  // namespace engine
