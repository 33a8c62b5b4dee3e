// Checks of saved records that a save must meet to be used (SaveValueRule::check): a record of
// the wrong type, or out of the range that the game can hold, is damage, handled like a
// negative balance (the store starts from a sound backup and says so).
//
// The ranges follow from what the game does: a count grows by one per purchase, so a sound one is
// never negative and never near the int range's end; a staff level n stands for 2^(n-1)
// purchases, so no sound level goes past the one that the highest count stands for.
#pragma once

#include <string>
#include <vector>

#include "core/save/save_store.h"

namespace game {

// Highest saved count (purchases of a kind, unlocks of a kind): far beyond any game, with room
// to add to.
inline constexpr int kMostCount = 1 << 30;
// Highest level of a staff member or an icon: it stands for kMostCount purchases.
inline constexpr int kMostStaffLevel = 31;

// The key, where the save holds it, is an int from min to max.
engine::SaveValueRule IntRecord(const std::string& key, int min, int max);
// The key, where the save holds it, is a bool.
engine::SaveValueRule BoolRecord(const std::string& key);
// The key, where the save holds it, is a list of ints, each from min to max.
engine::SaveValueRule IntListRecord(const std::string& key, int min, int max);

// What the saved purchase counters must hold: ints from 0 to kMostCount.
std::vector<engine::SaveValueRule> SavedCountRules();

}  // namespace game
