#include "game_summary.h"

namespace game {

void BeginSummary() {}

nlohmann::json EndSummary() { return nlohmann::json::object(); }

}  // namespace game
