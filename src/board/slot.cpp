/*
 * Keeps a board cell's level together with its icon, whose active flag marks the cell as occupied;
 * the methods reach the icon through one lookup that also works before Start.
 */
#include "board/slot.h"

#include "core/scene/fields.h"
#include "core/scene/transform.h"

namespace game {

void Slot::Start() { _slotIcon = icon(); }

engine::GameObject* Slot::icon() const {
  // Until Start has filled the reference, the first child is looked up afresh; a cell without
  // children gives nullptr, which the callers check for.
  if (engine::GameObject* known = _slotIcon.Get()) return known;
  const engine::Transform& t = transform();
  return t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
}

bool Slot::iconShown() const {
  const engine::GameObject* i = icon();
  return i && i->activeSelf();
}

void Slot::SellectedSlot(int getLevel) {
  if (engine::GameObject* i = icon()) i->SetActive(true);
  level = getLevel;
}

void Slot::SlotSellected(int otherLevel, engine::GameObject& otherObje) {
  engine::GameObject* i = icon();
  if (!i) return;
  if (!i->activeSelf()) {
    i->SetActive(true);
  } else if (otherLevel == level) {
    ++level;
    i->SetActive(true);
  } else {
    otherObje.SetActive(true);
  }
}

void Slot::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("_slotIcon", _slotIcon);
  v.Field("level", level);
}

}  // namespace game
