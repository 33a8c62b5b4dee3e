/*
 * Rejects a binding whose action the registry does not list for the target's concrete type, with
 * the known actions in the message so that a misspelt name is easy to correct.
 */
#include "core/content/action_bindings.h"

#include <string>
#include <vector>

#include "core/content/load_messages.h"
#include "core/scene/component.h"
#include "core/scene/registry.h"

namespace engine::loading {

void CheckActionBinding(const PendingAction& a) {
  auto* target = dynamic_cast<Component*>(a.target());
  if (!target) {
    // A wholly empty slot passes; an action without a target fails, and so does a given target
    // that is no component.
    if (a.targetGiven || !a.action->empty())
      Fail(*a.doc, a.pointer, a.where, "the action \"" + *a.action + "\" has no target");
    return;
  }
  const ComponentType* type = ComponentRegistry::Get().Find(typeid(*target));
  if (!type || !type->actions.contains(*a.action)) {
    std::vector<std::string> known;
    if (type)
      for (const auto& [n, f] : type->actions) known.push_back(n);
    Fail(*a.doc, a.pointer, a.where,
         "unknown action \"" + *a.action + "\" of " + TypeName(typeid(*target)) +
             (known.empty() ? " (it has no actions)" : " (its actions: " + Join(known) + ")"));
  }
}

}  // namespace engine::loading
