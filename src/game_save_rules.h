// Everything a save must hold for this game to use it (SaveStoreSettings::rules): the balances,
// the purchase counters, the tutorial's step, and for each scene given (loaded, not started) its
// board cells, station rosters and unlocks. A save that breaks one is damage: the store starts
// from a sound backup and says so.
#pragma once

#include <vector>

#include "core/save/save_store.h"
#include "core/scene/scene.h"

namespace game {

std::vector<engine::SaveValueRule> SavedRecordRules(
    const std::vector<const engine::Scene*>& scenes);

}  // namespace game
