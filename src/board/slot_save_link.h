// On a board icon: each show or hide of the icon writes its cell's record 0.1 s later.
#pragma once

#include "core/scene/component.h"
#include "core/scene/object.h"

namespace game {

class SlotSave;

class SlotSaveLink : public engine::Behaviour {
 public:
  static constexpr float kWriteDelay = 0.1f;

  engine::Ref<SlotSave> _slotSave;  // the cell's, among the icon's parents

  void LinkT();
  void LinkF();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
