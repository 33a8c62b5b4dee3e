// What every run needs before its first frame, and undoes after its last: the component
// registry, the save store, the scene list and the first scene.
#pragma once

#include <memory>

#include "app/options.h"

namespace engine {
class SaveStore;
}

namespace app {

class Startup {
 public:
  // Opens the save store (--save PATH, else the user's data folder), loads the scene list and
  // starts the first scene (--scene PATH, else build index 0). Throws with a clear message on
  // bad content; the store is closed again then.
  explicit Startup(const Options& options);
  // Destroys the running scene, then commits and closes the save store.
  ~Startup();
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

 private:
  void Shutdown();
  std::unique_ptr<engine::SaveStore> store_;
};

}  // namespace app
