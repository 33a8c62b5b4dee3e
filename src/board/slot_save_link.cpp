/*
 * Passes an icon's show or hide on to its cell's SlotSave after a delay; both flags lead to the
 * same write, because SaveSlot ignores its argument.
 */
#include "board/slot_save_link.h"

#include "board/slot_save.h"
#include "core/scene/game_object.h"

namespace game {

void SlotSaveLink::Awake() { _slotSave = gameObject().GetComponentInParent<SlotSave>(); }

void SlotSaveLink::OnEnable() { Invoke(&SlotSaveLink::LinkT, kWriteDelay); }
void SlotSaveLink::OnDisable() { Invoke(&SlotSaveLink::LinkF, kWriteDelay); }

void SlotSaveLink::LinkT() {
  if (SlotSave* save = _slotSave.Get()) save->SaveSlot(true);
}
void SlotSaveLink::LinkF() {
  if (SlotSave* save = _slotSave.Get()) save->SaveSlot(false);
}

}  // namespace game
