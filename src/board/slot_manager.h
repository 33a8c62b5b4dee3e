// A board icon (tag "Icon", the first child of its cell): dragging it moves it to a free cell,
// merges it with an icon of the same level, or places the staff member it stands for in the
// restaurant.
//
// A drag runs from SellectedSlot (a finger went down on the icon: its FingerDownDetector) to
// DeSellected (that finger's release: its FingerSelectable's deselect). At the start a staff
// member is made from chefPrefab under the finger and handed that finger, so that it follows it
// through the world (its own DragManager and FingerDragAlong). Each frame of the drag the icon
// follows the finger too; over the board (a ray from the pointer along +z meets a collider on
// `layer`) the icon shows and the staff member's body hides, over the restaurant the other way
// round.
//
// At the release, in this order: the icon goes back into its cell; the UI under the pointer
// decides a move (a free cell), a merge (an icon of the same level) or nothing; then the staff
// member is placed at the station under it, or removed. A release over the board never places
// the staff member: the icon stays the one record of it. A release on a cell whose icon shows
// (beside its icon) changes nothing and removes the staff member, and so does a release on the
// other board (a second finger switched the view meanwhile): a drop is taken only by a board of
// the icon's own kind, and the icon goes home.
#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "board/icon_image.h"
#include "core/finger/finger_down_detector.h"
#include "core/finger/finger_selectable.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/scene/transform.h"
#include "core/ui/ui.h"

namespace game {

class ChefController;
class Slot;
class SlotSave;

class SlotManager : public engine::Behaviour {
 public:
  static constexpr float kSpriteDelay = 0.01f;
  static constexpr float kSpawnDistance = 10.0f;
  static constexpr float kBoardRay = 5000.0f;

  bool envoy = false;
  engine::Ref<engine::GameObject> chefPrefab;
  engine::Ref<engine::Transform> movingParent;
  std::vector<IconImage> Sprites;       // by level, 0 to 6
  engine::Ref<engine::Text> levelText;  // the level as a number
  engine::Ref<engine::Transform> _myParent;
  engine::Ref<Slot> _mySLot;
  engine::Ref<engine::RectTransform> _iconRect;
  engine::Ref<engine::FingerDownDetector> _fingerDownDetector;
  engine::Ref<engine::FingerSelectable> finger;
  int layer = 0;  // the board's collider layers (bit n for layer n)
  engine::Ref<engine::GameObject> myStaf;
  engine::Ref<engine::GameObject> myStafMesh;
  engine::Ref<engine::Image> _sprite;
  engine::Ref<ChefController> _stafController;
  engine::Ref<SlotSave> _slotSave;
  int level = 0;
  int merges = 0;  // icons merged into this one so far (for the window's sound)

  void SellectSprite();
  void SellectedSlot();
  void DeSellected();
  void MergeIcons(int otherLevel, engine::GameObject& otherObje, Slot& iSlot);
  void RetunrToNormal();
  void SetEnvoy(engine::GameObject& iStaff);
  void DeSellectedEnvoy();

  bool dragging() const { return dragging_; }
  // The cell's level (0 without a cell).
  int cellLevel() const;

  // The UI hit test at the current pointer (the first touch, else the mouse).
  static std::pair<bool, engine::GameObject*> PointerIsOverUI();
  static engine::Pointer ScreenPosToPointerData(glm::vec2 screenPos);
  static engine::GameObject* UIRaycast(const engine::Pointer& pointer);

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  // Where the dragging finger is now (its last known place once it is gone).
  glm::vec2 DragPointer();
  // Over the board: the ray from the pointer meets one of the board's colliders.
  bool PointerOverBoard(glm::vec2 screenPos) const;
  void ShowIconImage(bool on);
  // Move or merge by what the UI shows at screenPos; false when the drop hit a cell whose icon
  // shows, which ends the drop.
  bool DropOnBoard(glm::vec2 screenPos, bool& boardChanged);
  void PlaceOrRemoveStaff(bool overBoard);
  void RemoveStaff();
  void BackInCell();

  bool dragging_ = false;
  int dragFinger_ = engine::FingerSelectable::kNoFinger;
  glm::vec2 lastPointer_{0.0f};
  bool overBoard_ = true;
};

}  // namespace game
