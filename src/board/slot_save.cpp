/*
 * Moves a cell's level and icon flag between its Slot and the scene's save store, under two keys
 * that start with slotKey. Start schedules LoadSlot; later writes come through SaveSlot, which
 * waits for the camera switch lock, or straight through WriteNow, and both store the cell as it
 * stands then. CellRecordRules builds the checks for those same two keys, so the key suffixes must
 * stay equal in all three places.
 */
#include "board/slot_save.h"

#include "board/camera_switch_lock.h"
#include "board/slot.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/fields.h"
#include "core/scene/log.h"
#include "economy/saved_records.h"

namespace game {

const CameraSwitchLock* FindCameraSwitchLock(const engine::GameObject* object) {
  if (!object) return nullptr;
  for (const auto& component : object->components())
    if (const auto* lock = dynamic_cast<const CameraSwitchLock*>(component.get())) return lock;
  return nullptr;
}

void SlotSave::Awake() { _slotManager = gameObject().GetComponent<Slot>(); }

void SlotSave::Start() { Invoke(&SlotSave::LoadSlot, kLoadDelay); }

void SlotSave::LoadSlot() {
  engine::Log::Info("Load slot xx");
  const engine::SaveStore& store = engine::SaveOf(scene());
  b = store.GetBool(slotKey + "midSlotEnable", false);
  // Set before the cell lookup, so a record without a Slot counts as loaded too.
  loaded_ = true;
  Slot* slot = _slotManager.Get();
  if (!slot) return;
  // A SlotSaveLink on the icon answers this change with a write kWriteDelay later, by when the
  // level below is set.
  if (engine::GameObject* icon = slot->icon()) icon->SetActive(b);
  slot->level = store.GetInt(slotKey + "midSlot", 0);
}

bool SlotSave::Locked() const {
  const CameraSwitchLock* lock = FindCameraSwitchLock(cc.Get());
  return lock && lock->SwitchLocked();
}

void SlotSave::SaveSlot(bool /*t*/) {
  if (Locked()) {
    // The flag passed on is ignored: WriteNow reads the icon's state itself.
    InvokeFunction([this] { SaveSlot(true); }, kRetryDelay);
    return;
  }
  WriteNow();
}

void SlotSave::WriteNow() {
  const Slot* slot = _slotManager.Get();
  if (!slot) return;
  engine::SaveStore& store = engine::SaveOf(scene());
  store.SetInt(slotKey + "midSlot", slot->level);
  store.SetBool(slotKey + "midSlotEnable", slot->iconShown());
}

void SlotSave::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("slotKey", slotKey);
  v.Field("b", b);
  v.Field("cc", cc);
}

void WriteCellNow(const Slot& cell) {
  if (SlotSave* save = cell.gameObject().GetComponent<SlotSave>()) save->WriteNow();
}

std::vector<engine::SaveValueRule> CellRecordRules(const engine::Scene& scene) {
  std::vector<engine::SaveValueRule> rules;
  for (const auto& object : scene.objects()) {
    const SlotSave* record = object->isTemplate() ? nullptr : object->GetComponent<SlotSave>();
    if (!record || record->slotKey.empty()) continue;
    const std::string shownKey = record->slotKey + "midSlotEnable",
                      levelKey = record->slotKey + "midSlot";
    rules.push_back(BoolRecord(shownKey));
    rules.push_back(IntRecord(levelKey, 0, kMostStaffLevel));
    engine::SaveValueRule shownLevel;
    // Keys are captured by value because the rule outlives this loop pass. A shown icon with no
    // stored level reads as 0 and is refused; a hidden one passes at level 0.
    shownLevel.check = [shownKey, levelKey](const engine::SavedValues& save) -> std::string {
      if (save.Bool(shownKey).value_or(false) && save.Int(levelKey).value_or(0) < 1)
        return "the cell \"" + levelKey + "\" shows an icon of no level";
      return {};
    };
    rules.push_back(std::move(shownLevel));
  }
  return rules;
}

}  // namespace game
