// Bringing a staff member into the scene the way a station's stored roster brings it back: a
// copy of the station's staff template at a position, with its level, its station, counted as
// placed (its agent may drive it and a later release re-attaches it), and on the station's idle
// list. The roster is not written. The roster's restore (SaveAndLoad) and the tests use it.
#pragma once

#include <glm/glm.hpp>

#include "core/scene/game_object.h"

namespace game {

class AI;
class BuildController;

// The new staff member's agent, or nullptr when the template has no agent (nothing is made).
AI* SpawnStaff(const engine::GameObject& staffTemplate, BuildController& station, int level,
               glm::vec3 position);

}  // namespace game
