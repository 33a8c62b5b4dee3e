// The envoy: a UI image that follows the finger while a staff member already in the restaurant
// is carried, so that it can be dropped back onto the board. Over the board (a ray from the
// pointer along +z meets a collider on `layer`) the staff member's body hides and the envoy shows
// its icon; over the restaurant the other way round.
//
// A drop on a free cell turns the staff member into an icon of its level there. A drop on an
// occupied cell or on the board's background sends it back to where its carry started, and
// runs its own release again now that its body shows, so that it rejoins a station: its own
// release ran first, in the frame's input phase, while the body was still hidden. A drop over
// the restaurant is the staff member's own release alone.
//
// A staff member tells the envoy of its pickup through the StaffDragIcon of the object named by
// its DragManager's `envoy`; at its creation the envoy names itself there on the staff
// templates it lists, so that every staff member copied from them later tells it.
#pragma once

#include <vector>

#include "board/icon_image.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/scene/physics.h"
#include "core/ui/ui.h"
#include "kitchen/staff_drag_icon.h"

namespace game {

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

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowImage(bool on);
  bool CarryEnded() const;
  void ReturnStaff();
  void ForgetStaff();
};

}  // namespace game
