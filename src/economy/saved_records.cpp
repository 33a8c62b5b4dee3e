/*
 * Builds the rules that decide whether a save's records can be used. Each check returns an empty
 * string for a sound record and otherwise a message naming the key. A missing key passes, since a
 * new game has not written it yet.
 */
#include "economy/saved_records.h"

#include <algorithm>

namespace game {
namespace {

std::string OutOfRange(const std::string& key) {
  return "the value of key \"" + key + "\" is out of range";
}
std::string OfAnotherType(const std::string& key, const char* type) {
  return "the value of key \"" + key + "\" is not " + type;
}

}  // namespace

engine::SaveValueRule IntRecord(const std::string& key, int min, int max) {
  engine::SaveValueRule rule;
  // Captures copies, because the rule outlives this call and its arguments.
  rule.check = [key, min, max](const engine::SavedValues& save) -> std::string {
    if (!save.Has(key)) return {};
    const std::optional<int> value = save.Int(key);
    // The type is settled first, so the range test always has a value. Both bounds are allowed.
    if (!value) return OfAnotherType(key, "an int");
    return *value < min || *value > max ? OutOfRange(key) : std::string();
  };
  return rule;
}

engine::SaveValueRule BoolRecord(const std::string& key) {
  engine::SaveValueRule rule;
  rule.check = [key](const engine::SavedValues& save) -> std::string {
    return save.Has(key) && !save.Bool(key) ? OfAnotherType(key, "a bool") : std::string();
  };
  return rule;
}

engine::SaveValueRule IntListRecord(const std::string& key, int min, int max) {
  engine::SaveValueRule rule;
  rule.check = [key, min, max](const engine::SavedValues& save) -> std::string {
    if (!save.Has(key)) return {};
    const std::vector<int>* list = save.IntList(key);
    if (!list) return OfAnotherType(key, "a list");
    // An empty list passes, as no entry breaks the range.
    const bool inRange =
        std::all_of(list->begin(), list->end(), [&](int v) { return v >= min && v <= max; });
    return inRange ? std::string() : OutOfRange(key);
  };
  return rule;
}

std::vector<engine::SaveValueRule> SavedCountRules() {
  std::vector<engine::SaveValueRule> rules;
  // These must match the keys in GameData letter for letter: a misspelt key would count as missing
  // and pass unchecked.
  for (const char* key : {"TatalChef", "TotalWaiter", "FryyCount", "BurgerrCount", "PizzaaCount",
                          "SushiiCount", "TableeCount"})
    rules.push_back(IntRecord(key, 0, kMostCount));
  return rules;
}

}  // namespace game
