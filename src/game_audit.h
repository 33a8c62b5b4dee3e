// Checks of what the restaurant holds, for tests and long runs: every staff member belongs to
// one station whose roster (in memory and in the save store) has its level, and every table is
// free once or held by one customer.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/scene/game_object.h"
#include "core/scene/scene.h"

namespace game {

// Calls f with the T of every object of scene that is no template, shown or hidden: a hidden
// board panel or a bought slot's button counts too.
template <class T, class F>
void ForEachLive(const engine::Scene& scene, F&& f) {
  for (const auto& object : scene.objects())
    if (!object->isTemplate())
      if (T* component = object->GetComponent<T>()) f(*component);
}

// Per station (by object name): "staff", the sorted levels of the staff whose station it is;
// "roster", the sorted levels its roster holds; "restored", the sorted levels that the roster
// would bring back at the next start (what the save store holds, or the scene's seed).
// Also "carried": staff members the player is dragging; "unattached": the others with no station
// (one going to the board).
nlohmann::json StaffAudit(engine::Scene& scene);
class Slot;
// The level that a board cell holds, 0 when its icon is not shown: what the cell shows, or, for a
// cell whose record is not restored yet (its panel never shown), what its record in the store says.
int HeldLevel(const Slot& cell);

// "tables", "free" (entries of the free list), "freeTwice" (tables listed free more than once),
// "held" (tables a customer holds), "heldTwice" (held by more than one customer), "freeAndHeld".
nlohmann::json TableAudit(engine::Scene& scene);
// A fingerprint of the game's state, 16 hex digits: the balances, every station's roster, the
// boards' cells, the unlocks, the tutorial's step and every agent's position (rounded to a
// centimetre) and state. Two runs that did the same give the
// same hash; a replay of a recorded session checks itself with it.
std::string StateHash(engine::Scene& scene);
// A fingerprint of what the save keeps, 16 hex digits: the balances, the purchase and unlock
// counts, each unlock, each board cell and each station's roster (its levels sorted). A running
// game and the same save opened again give the same one; agents' positions and states are not in
// it, since the save does not keep them.
std::string ProgressHash(engine::Scene& scene);

}  // namespace game
