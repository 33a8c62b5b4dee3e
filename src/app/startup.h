// What every run needs before its first frame, and undoes after its last: the component
// registry, the save store, the scene list and the first scene.
#pragma once

#include "app/options.h"

namespace app {

class Startup {
 public:
  explicit Startup(const Options& options);  // throws with a clear message on bad content
  ~Startup();                                 // flushes and closes the save store
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;
};

}  // namespace app
