// The windowed front end: runs the active scene in a window until it is closed.
#pragma once

#include "app/options.h"

namespace app {

// Returned when no display can be opened; the caller then runs headless.
constexpr int kNoDisplay = -1;

int RunWindowed(const Options& options);

}  // namespace app
