// What the game may add to the window's debug overlay (F1). Plain functions, no window types,
// so that start-up code can set them without knowing SDL or ImGui. Unset hooks show nothing or
// fall back to what the engine alone can tell.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace app {

struct DebugOverlayHooks {
  // Extra lines, such as the dispatcher's queue lengths. Called once per drawn frame while the
  // overlay is open.
  std::function<std::vector<std::string>()> extraLines;
  // The name of an agent's current state ("GoSamewhereState"); an empty result falls back to
  // the animator's parameters that are true.
  std::function<std::string(const engine::GameObject& agent)> stateName;
};

DebugOverlayHooks& DebugOverlay();

}  // namespace app
