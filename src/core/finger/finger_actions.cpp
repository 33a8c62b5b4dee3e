/*
 * Runs a component's configured actions through the ComponentRegistry in list order, then its
 * listeners.
 */
#include "core/finger/finger_actions.h"

#include <string>

#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/registry.h"

namespace engine {

void RunFingerActions(const Component& owner, const std::vector<ButtonAction>& actions,
                      const std::vector<std::function<void()>>& listeners) {
  const auto calls = listeners;  // a listener may add more
  const std::string type = ComponentRegistry::Get().NameOf(typeid(owner));
  for (const ButtonAction& a : actions) {
    Component* target = a.target.Get();
    if (!target) continue;
    // An action that cannot be run is logged with the owner's type and name, and the remaining
    // entries still run.
    if (!ComponentRegistry::Get().RunAction(*target, a.action))
      Log::Write(type + " " + owner.gameObject().name() + ": no action " + a.action);
  }
  for (const auto& call : calls) call();
}

}  // namespace engine
