#include "app/window/window_runner.h"

#include <cstdio>

namespace app {

int RunWindowed(const Options&) {
  std::puts("No window support in this build; running headless.");
  return kNoDisplay;
}

}  // namespace app
