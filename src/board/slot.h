// A cell of the merge board (tag "Slot"): its level and its icon, the cell's first child. The
// icon being shown (active) means the cell is occupied; level 0 means empty.
#pragma once

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class Slot : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _slotIcon;  // the first child, taken on the first frame
  int level = 0;

  // Shows the icon, then takes getLevel.
  void SellectedSlot(int getLevel);
  // For bindings made in the scene: a free cell shows its icon; an occupied one of otherLevel
  // goes one level up; otherwise otherObje is shown again.
  void SlotSellected(int otherLevel, engine::GameObject& otherObje);

  // The icon, also before the first frame.
  engine::GameObject* icon() const;
  bool iconShown() const;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace game
