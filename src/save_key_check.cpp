/*
 * Refuses a scene in which a save key is empty or two records would be stored under one name.
 * RecordsOf lists the keyed records of one object, and CheckSaveKeys enters their store names into
 * a single map for the whole scene. Finished names are compared, suffix included, so equal keys on
 * different kinds of component clash only if the names built from them match.
 */
#include "save_key_check.h"

#include <map>
#include <vector>

#include "board/slot_save.h"
#include "core/content/content_error.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "economy/buy_slot.h"
#include "kitchen/save_and_load.h"

namespace game {
namespace {

// One object's save key and the store names its record is written under.
struct KeyedRecord {
  const char* component;
  const char* field;
  // Points into the component, so a record must not outlive the object it was read from.
  const std::string* key;
  std::vector<std::string> storeNames;
};

std::vector<KeyedRecord> RecordsOf(const engine::GameObject& object) {
  std::vector<KeyedRecord> records;
  // A cell writes two records: slotKey "a" gives "amidSlot" and "amidSlotEnable".
  if (const auto* cell = object.GetComponent<SlotSave>())
    records.push_back({"SlotSave",
                       "slotKey",
                       &cell->slotKey,
                       {cell->slotKey + "midSlot", cell->slotKey + "midSlotEnable"}});
  if (const auto* roster = object.GetComponent<SaveAndLoad>())
    records.push_back({"SaveAndLoad", "myKey", &roster->myKey, {roster->myKey}});
  if (const auto* unlock = object.GetComponent<BuySlot>())
    records.push_back({"BuySlot", "key", &unlock->key, {unlock->key + "GameSlot"}});
  return records;
}

// The first object found to keep a store name.
struct Owner {
  std::string object;
  const char* component;
  const char* field;
  std::string key;
};

}  // namespace

void CheckSaveKeys(const engine::Scene& scene, const std::string& file) {
  std::map<std::string, Owner> owners;
  for (const auto& object : scene.objects()) {
    // A key on a template is neither checked nor claims a name.
    if (object->isTemplate()) continue;
    const std::string path = engine::ObjectPath(*object);
    for (const KeyedRecord& record : RecordsOf(*object)) {
      // The key is tested, not the store name, because the suffix would hide an empty key: ""
      // still gives "midSlot".
      if (record.key->empty())
        throw engine::ContentError({file, 0, 0, path, record.component, record.field},
                                   "the save key is empty: each record needs a key of its own");
      for (const std::string& name : record.storeNames) {
        // emplace leaves an existing entry alone, so when added is false the entry still describes
        // the earlier owner.
        auto [it, added] =
            owners.emplace(name, Owner{path, record.component, record.field, *record.key});
        if (added) continue;
        const Owner& first = it->second;
        throw engine::ContentError({file, 0, 0, path, record.component, record.field},
                                   "the save key \"" + *record.key + "\" gives the record \"" +
                                       name + "\", which object \"" + first.object +
                                       "\" keeps too (its " + first.component + " field \"" +
                                       first.field + "\" is \"" + first.key +
                                       "\"): the two would overwrite each other");
      }
    }
  }
}

}  // namespace game
