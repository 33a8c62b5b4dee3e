// What a run of the game did, for the headless runner's summary and the window's debug view.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// Called once when a run starts (after its first scene is up) and once when it ends.
void BeginSummary();
// The game's part of the summary: an object of named figures, from the running scene.
nlohmann::json EndSummary();

// How many agents of scene are in each kind of state: the order they are working on, or
// "IdleState" while idle, or "none" between orders.
std::map<std::string, int> CountAgentStates(const engine::Scene& scene);
// The name of the state an agent object's order runs, or "" for an object without an agent.
std::string AgentStateName(const engine::GameObject& object);
// A few lines on scene's service: its counts so far and the dispatcher's queues.
std::vector<std::string> ServiceLines(engine::Scene& scene);

}  // namespace game
