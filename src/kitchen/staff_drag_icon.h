// What picking up a staff member tells the merge board: the board's drag icon follows the finger
// and shows the staff member's level. The board implements this on the object that a staff
// member's DragManager names as its `envoy`; with no such object, or none of its components
// implementing it, a pickup tells nobody.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

class StaffDragIcon {
 public:
  virtual ~StaffDragIcon() = default;
  // staff is now being dragged.
  virtual void Sellected(engine::GameObject& staff) = 0;
};

}  // namespace game
