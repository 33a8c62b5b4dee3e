// A cell's record in the save store: its level under slotKey + "midSlot" and whether its icon is
// shown under slotKey + "midSlotEnable". Restored once, 0.01 s after the cell's first frame; then
// written 0.1 s after each show or hide of its icon (SlotSaveLink), and at once where the board
// changes a cell without showing or hiding its icon (a merge's target) or where a staff member
// moves between a cell and somewhere else in the save (the other cell of a merge, a station's
// roster, a purchase): both records then change in the same frame, so no commit can fall between
// them and a stop never keeps a staff member twice or not at all.
//
// Each write stores what the cell holds when it runs: its level and its icon's own shown flag,
// not whether the icon's panel is shown. So a panel hidden with the view (its icons disabled
// with it) keeps its icons. While the camera switch lock is set, a write waits and is tried again
// every 0.1 s; it is never dropped.
#pragma once

#include <string>
#include <vector>

#include "core/save/save_store.h"

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/scene/scene.h"

namespace game {

class Slot;

class SlotSave : public engine::Behaviour {
 public:
  static constexpr float kLoadDelay = 0.01f;
  static constexpr float kRetryDelay = 0.1f;

  std::string slotKey;
  engine::Ref<Slot> _slotManager;
  bool b = false;                      // the shown flag as last loaded
  engine::Ref<engine::GameObject> cc;  // offers the camera switch lock (CameraSwitchLock)

  void LoadSlot();
  // Writes the cell's record. t is the shown flag that the icon's show or hide announced; the
  // record takes the icon's own flag at the moment of writing, which t equals unless the icon
  // changed again since.
  void SaveSlot(bool t);
  // Writes the record now, lock or not: for changes that no show or hide announces.
  void WriteNow();
  // Whether the record has been restored into the cell. A cell of a panel that has not been
  // shown since the start has not had its first frame, so its record is still only in the store.
  bool loaded() const { return loaded_; }

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  bool Locked() const;
  bool loaded_ = false;
};

// Writes cell's record now, when it has one.
void WriteCellNow(const Slot& cell);

// What the records of the scene's cells must hold in a save (SaveStoreSettings::rules): the shown
// flag a bool, the level an int from 0 to kMostStaffLevel, and at least 1 where the icon is shown.
std::vector<engine::SaveValueRule> CellRecordRules(const engine::Scene& scene);

}  // namespace game
