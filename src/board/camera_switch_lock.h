// What the board's saving asks of the camera controller: whether a camera switch is in progress.
// The views (onboarding/) implement it on the object that a cell's SlotSave names as its `cc`;
// with no such object, or none of its components implementing it, nothing is ever locked.
//
// While locked, a cell's write waits (it is tried again every 0.1 s) rather than being dropped,
// and what it writes is what the cell holds when it runs, so a panel hidden or shown by the
// switch never records its icons as gone.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class CameraSwitchLock {
 public:
  virtual ~CameraSwitchLock() = default;
  // True from a camera switch until its lock ends.
  virtual bool SwitchLocked() const = 0;
};

// The lock that object's components offer, or nullptr.
const CameraSwitchLock* FindCameraSwitchLock(const engine::GameObject* object);

}  // namespace game
