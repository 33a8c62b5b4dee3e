// Checking an action binding (a button's onClick, a scene event) once its target is resolved: the
// action must be one that the registry knows for the target's type.
#pragma once

#include "core/content/load_links.h"

namespace engine::loading {

// Throws ContentError for an action without a target or unknown to the target's type. A binding
// with neither target nor action is an empty slot and passes.
void CheckActionBinding(const PendingAction& binding);

}  // namespace engine::loading
