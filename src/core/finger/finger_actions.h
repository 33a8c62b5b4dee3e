// Runs what a finger component announces: the scene's actions (component methods by name, as a
// button's onClick), then the listeners added in code.
#pragma once

#include <functional>
#include <vector>

#include "core/ui/ui.h"

namespace engine {

void RunFingerActions(const Component& owner, const std::vector<ButtonAction>& actions,
                      const std::vector<std::function<void()>>& listeners);

}  // namespace engine
