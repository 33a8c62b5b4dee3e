// The name of the kind of order an agent is working on, for summaries and checks.
#pragma once

#include <map>
#include <string>

#include "agents/ai.h"

namespace engine {
class Scene;
}

namespace game {

// The state class's name ("GoSamewhereState", "CookState", ...), "none" for no order, "other"
// for a state this list does not know.
const char* StateName(const AIState* state);

// How many agents of the scene are in each kind of state: the order they are working on, or
// "IdleState" while idle, or "none" between orders.
std::map<std::string, int> CountAgentStates(const engine::Scene& scene);

}  // namespace game
