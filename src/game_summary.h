// What a run of the game did, for the headless runner's summary.
#pragma once

#include <nlohmann/json.hpp>

namespace game {

// Called once when a run starts (after its first scene is up) and once when it ends.
void BeginSummary();
// The game's part of the summary: an object of named figures.
nlohmann::json EndSummary();

}  // namespace game
