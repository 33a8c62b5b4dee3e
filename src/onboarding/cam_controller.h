// The two views, kitchen and restaurant: a virtual camera each, the live one the one of higher
// priority (core/scene/virtual_camera.h eases between them). The view buttons call ChangeKit and
// ChangeRes.
//
// Each switch locks for 0.5 s: the board's saving must not take the icons of a panel that a
// switch just hid for empty cells. Each switch schedules its own release and none is cancelled,
// so after switches in quick succession the lock ends 0.5 s after the first. SwitchLocked() is
// the lock's state for the board's saving, which holds a write back while it is set and writes
// once it ends, so that nothing done right after a switch is lost.
#pragma once

#include "board/camera_switch_lock.h"
#include "core/scene/component.h"
#include "core/scene/object.h"
#include "core/scene/virtual_camera.h"

namespace game {

class Tutorial;

class CamController : public engine::Behaviour, public CameraSwitchLock {
 public:
  static constexpr int kLivePriority = 10;
  static constexpr int kStandbyPriority = 1;
  static constexpr float kLockSeconds = 0.5f;

  engine::Ref<Tutorial> tut;
  engine::Ref<engine::VirtualCamera> kitCam;
  engine::Ref<engine::VirtualCamera> resCam;
  bool btn = false;  // the switch lock

  void ChangeKit();
  void ChangeRes();
  // Releases the lock (the delayed call of a switch).
  void But();

  bool SwitchLocked() const override { return btn; }
  // True when the restaurant camera is the one selected.
  bool RestaurantSelected() const;

  void Visit(engine::FieldVisitor& v) override;

 private:
  void Lock();
};

}  // namespace game
