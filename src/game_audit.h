// Checks of what the restaurant holds, for tests and long runs: every staff member belongs to
// one station whose roster (in memory and in the save store) has its level, and every table is
// free once or held by one customer.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace game {

// Per station (by object name): "staff", the sorted levels of the staff whose station it is;
// "roster", the sorted levels its roster holds; "restored", the sorted levels that the roster
// would bring back at the next start (what the save store holds, or the scene's seed).
// Also "unattached": staff members with no station (one being dragged, or going to the board).
nlohmann::json StaffAudit(engine::Scene& scene);
// "tables", "free" (entries of the free list), "freeTwice" (tables listed free more than once),
// "held" (tables a customer holds), "heldTwice" (held by more than one customer), "freeAndHeld".
nlohmann::json TableAudit(engine::Scene& scene);

}  // namespace game
