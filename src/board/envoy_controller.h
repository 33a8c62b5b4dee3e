// The envoy: a UI image that follows the finger while a staff member already in the restaurant
// is carried, so that it can be dropped back onto the board. Over the board (a ray from the
// pointer along +z meets a collider on `layer`) the staff member's body hides and the envoy shows
// its icon; over the restaurant the other way round.
//
// The board's handling of a release runs before the staff member's own: at the carry's start
// the envoy puts its board test (TestBoard) first among the actions of the staff member's
// deselection, so that at the release the body is hidden exactly when the finger is over the
// board, and the staff member's own release (which rejoins a station only with its body shown)
// leaves it to the board. Then, in the envoy's frame: a drop on a free cell turns the staff
// member into an icon of its level there; a drop on an occupied cell or on the board's
// background sends it back to where its carry started and runs its own release again, now with
// its body shown, so that it rejoins its station. A drop over the restaurant is the staff
// member's own release alone.
//
// The carry belongs to the pointer that picked the staff member up: the envoy follows it, tests
// the board under it and ends with its release, whatever other fingers do meanwhile. One carry
// at a time: a staff member picked up by another finger during a carry is carried without the
// envoy, and its own release puts it back at a station.
//
// A staff member tells the envoy of its pickup through the StaffDragIcon of the object named by
// its DragManager's `envoy`; at its creation the envoy names itself there on the staff
// templates it lists, so that every staff member copied from them later tells it.
#pragma once

#include <vector>

#include "board/icon_image.h"
#include "core/finger/finger_selectable.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/scene/physics.h"
#include "core/ui/ui.h"
#include "kitchen/staff_drag_icon.h"

namespace game {

class ChefController;
class Slot;

class EnvoyController : public engine::Behaviour, public StaffDragIcon {
 public:
  static constexpr float kBoardRay = 5000.0f;
  static engine::Ref<EnvoyController> instance;

  bool video =
      false;  // the carry ends on the mouse's primary button going up, else the first touch
  int Level = 0;
  int layer = 0;  // the board's collider layers (bit n for layer n)
  engine::Ref<engine::Image> _sprite;
  engine::Ref<engine::GameObject> connectedStaf;
  engine::Ref<engine::GameObject> staffMesh;
  std::optional<engine::RaycastHit> outHit;
  std::vector<IconImage> sprites;  // by level
  engine::Ref<engine::Text> levelText;
  std::vector<engine::Ref<engine::GameObject>> staffTemplates;

  void Sellected(engine::GameObject& s) override;
  void DeSellected();
  void UnSellected();
  // The board test at the pointer now: keeps outHit, hides the carried body over the board and
  // shows it elsewhere, and shows the envoy image the other way round.
  void TestBoard();

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowImage(bool on);
  // The carry's end: the release of the pointer that picked the staff member up (of the mouse
  // or the first touch when code selected it).
  bool CarryEnded();
  // The carried staff member's own drag is over: some pointer let it go.
  bool CarriedStaffLetGo() const;
  void TestBoardAt(glm::vec2 screenPos);
  glm::vec2 FirstPointer();
  // Where the carrying pointer is now (its last known place once it is up); the first pointer
  // when code selected the staff member.
  glm::vec2 CarrierPointer();
  void ReturnStaff();
  void ForgetStaff();
  // Whether cell's board takes staff of staff's kind: a chef only onto the chefs' board, a waiter
  // only onto the waiters' (known by the template its icons make); a drop onto the other board
  // is refused like one onto an occupied cell.
  static bool BoardTakes(const Slot& cell, const ChefController* staff);
  // Puts TestBoard first among, or takes it out of, the carried staff member's deselect actions.
  void HookRelease(engine::GameObject& staff, bool on);

  int carryFinger_ = engine::FingerSelectable::kNoFinger;
  glm::vec2 carryAt_{0.0f};
};

}  // namespace game
