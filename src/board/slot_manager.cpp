/*
 * Runs the drag of a board icon out of its cell. A press lifts the icon under movingParent and
 * creates a staff member with the cell's level beside it; while the drag lasts, Update shows the
 * icon over the board and the staff member's body elsewhere. The release puts the icon back first,
 * then tries a move or merge on the board, and otherwise places the staff member in the
 * restaurant. The level belongs to the Slot, not to the icon, so each outcome must change the
 * icon's shown state and the Slot's level together. References to the staff member last until
 * RetunrToNormal, which therefore closes the drag.
 */
#include "board/slot_manager.h"

#include <string_view>

#include "board/slot.h"
#include "board/slot_save.h"
#include "board/ui_raycast.h"
#include "core/finger/fingers.h"
#include "core/scene/fields.h"
#include "core/scene/log.h"
#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "core/ui/input.h"
#include "kitchen/chef_controller.h"
#include "kitchen/drag_manager.h"
#include "kitchen/type_controller.h"

namespace game {

namespace {

// Null when no TypeController is found, which callers take as there being no body to hide or show.
engine::GameObject* ModelOf(const engine::GameObject& staff) {
  auto* type = staff.GetComponentInChildren<TypeController>(true);
  return type ? &type->gameObject() : nullptr;
}

bool HasTag(const engine::GameObject& object, std::string_view tag) { return object.tag() == tag; }

// Two icons of one board make staff from one template. The boards of both views can take a drop
// (a second finger may switch the view while the first holds an icon), and an icon dropped onto
// the other board would turn a waiter into a chef or a chef into a waiter.
bool OneBoard(const SlotManager& a, const engine::GameObject& other) {
  const auto* b = other.GetComponent<SlotManager>();
  // An object without a SlotManager is never of the same board, while two icons that both lack a
  // template count as one board.
  return b && a.chefPrefab.Get() == b->chefPrefab.Get();
}

}  // namespace

void SlotManager::Awake() {
  _mySLot = gameObject().GetComponentInParent<Slot>();
  _slotSave = gameObject().GetComponentInParent<SlotSave>();
  _sprite = gameObject().GetComponent<engine::Image>();
  _myParent = transform().parent();
}

void SlotManager::Start() {
  _iconRect = gameObject().GetComponent<engine::RectTransform>();
  // A drag begun before the first frame has already moved the icon under movingParent; taking that
  // as the parent would make BackInCell return it there instead of to its cell.
  if (!dragging_) _myParent = transform().parent();
  _fingerDownDetector = gameObject().GetComponent<engine::FingerDownDetector>();
  if (engine::FingerDownDetector* detector = _fingerDownDetector.Get())
    detector->requiredSelectable = nullptr;
  finger = gameObject().GetComponent<engine::FingerSelectable>();
}

// The delay matters because Slot::SellectedSlot shows the icon before it sets the level: drawn at
// once, the picture would be that of the old level.
void SlotManager::OnEnable() { Invoke(&SlotManager::SellectSprite, kSpriteDelay); }

int SlotManager::cellLevel() const {
  const Slot* slot = _mySLot.Get();
  return slot ? slot->level : 0;
}

void SlotManager::SellectSprite() {
  ShowLevelImage(Sprites, cellLevel(), _sprite.Get(), levelText.Get());
}

void SlotManager::ShowIconImage(bool on) {
  if (engine::Image* image = _sprite.Get()) image->enabled(on);
  if (engine::Text* label = levelText.Get()) label->enabled(on);
}

// The last place is kept once the finger has gone from the list, so a release can still be tested
// where it happened.
glm::vec2 SlotManager::DragPointer() {
  for (const engine::Finger& f : engine::GetFingers(scene()))
    if (f.id == dragFinger_ && !f.isHover) lastPointer_ = f.screenPosition;
  return lastPointer_;
}

bool SlotManager::PointerOverBoard(glm::vec2 screenPos) const {
  const engine::Ray ray{glm::vec3(screenPos, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
  return engine::Physics::Raycast(scene(), ray, kBoardRay, static_cast<std::uint32_t>(layer))
      .has_value();
}

void SlotManager::SellectedSlot() {
  engine::GameObject* prefab = chefPrefab.Get();
  // An empty cell, an icon without a template or a drag already under way starts nothing, so one
  // icon never has two staff members out.
  if (dragging_ || !prefab || cellLevel() <= 0) return;
  const engine::FingerDownDetector* detector = _fingerDownDetector.Get();
  dragFinger_ = detector ? detector->fingerId() : engine::kMousePointer;
  // The finger that pressed on the icon started over the UI, so it is found by its id rather
  // than by the package's over-the-UI filters.
  std::optional<engine::Finger> pressing;
  // Takes the first finger that is not hovering, then lets the one with the wanted id replace it.
  // With fingers 3 and 7 down and 7 wanted, 3 is taken and then 7; if 7 is not listed, 3 carries
  // the drag.
  for (const engine::Finger& f : engine::GetFingers(scene()))
    if (!f.isHover && (!pressing || f.id == dragFinger_)) pressing = f;
  if (!pressing) return;
  dragFinger_ = pressing->id;
  lastPointer_ = pressing->screenPosition;

  // Must come before the move to movingParent, after which the cell can no longer be read from the
  // transform.
  if (!_myParent) _myParent = transform().parent();
  transform().SetParent(movingParent.Get(), true);
  const glm::vec3 at =
      engine::FingerWorldPosition(*pressing, kSpawnDistance).value_or(glm::vec3(0.0f));
  engine::GameObject& staff = scene().Instantiate(*prefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  myStaf = &staff;
  // The staff member is selected with the icon's finger, so both follow the same pointer.
  if (auto* selectable = staff.GetComponent<engine::FingerSelectable>())
    selectable->Select(dragFinger_);
  if (auto* handle = staff.GetComponent<DragManager>()) handle->used = false;
  myStafMesh = ModelOf(staff);
  _stafController = staff.GetComponent<ChefController>();
  if (ChefController* controller = _stafController.Get()) controller->level = cellLevel();
  dragging_ = true;
  // The drag begins on the board, so the body stays hidden until Update finds the pointer off it.
  overBoard_ = true;
  if (engine::GameObject* mesh = myStafMesh.Get()) mesh->SetActive(false);
}

void SlotManager::Update() {
  if (!dragging_) return;
  const glm::vec2 pointer = DragPointer();
  transform().position(glm::vec3(pointer, 0.0f));
  // With no finger or no staff member the icon and body keep the state last tested.
  if (engine::GetFingers(scene()).empty() || !myStaf) return;
  overBoard_ = PointerOverBoard(pointer);
  if (engine::GameObject* mesh = myStafMesh.Get()) mesh->SetActive(!overBoard_);
  ShowIconImage(overBoard_);
}

void SlotManager::BackInCell() {
  engine::Transform* cell = _myParent.Get();
  if (!cell) return;
  transform().SetParent(cell, true);
  transform().position(cell->position());
  // Centres the icon on its anchor in the cell, whatever offset the drag left.
  if (engine::RectTransform* rect = _iconRect.Get()) rect->anchoredPosition = glm::vec2(0.0f);
}

void SlotManager::DeSellected() {
  if (!dragging_) return;
  const glm::vec2 pointer = DragPointer();
  // Back in its cell before the drop is tested, so the dragged icon itself does not lie under the
  // pointer and hide the target.
  BackInCell();
  bool boardChanged = false;
  if (!DropOnBoard(pointer, boardChanged)) {
    RemoveStaff();
  } else {
    // After a move or merge the staff member goes even where the ray misses the board's collider,
    // since the icon already stands for it.
    PlaceOrRemoveStaff(boardChanged || PointerOverBoard(pointer));
  }
  RetunrToNormal();
}

// False means a refused drop: an occupied cell or another board. The caller then discards the
// staff member and the icon stays in its cell. True also covers a pointer over no UI, and
// boardChanged tells whether the icon was moved or merged.
bool SlotManager::DropOnBoard(glm::vec2 screenPos, bool& boardChanged) {
  const auto [hit, object] = UiRaycast::PointerIsOverUI(screenPos);
  Slot* own = _mySLot.Get();
  if (!hit || !object || !own) return true;
  if (HasTag(*object, "Slot") && object != &own->gameObject()) {
    Slot* target = object->GetComponent<Slot>();
    if (!target) return true;
    const engine::GameObject* targetIcon = target->icon();
    if (target->iconShown() || !targetIcon || !OneBoard(*this, *targetIcon)) return false;
    // A level 3 icon dropped on a free cell leaves 3 there and 0 here.
    const int moving = own->level;
    gameObject().SetActive(false);
    target->SellectedSlot(moving);
    own->level = 0;
    engine::Log::Info("De lelected ici");
    boardChanged = true;
  } else if (HasTag(*object, "Icon")) {
    if (!OneBoard(*this, *object)) return false;
    if (SlotManager* other = object->GetComponent<SlotManager>()) {
      other->MergeIcons(own->level, gameObject(), *own);
      // MergeIcons returns nothing; a merge shows only in this icon having been hidden. Unequal
      // levels leave it shown, so boardChanged stays false.
      boardChanged = !gameObject().activeSelf();
    }
  }
  return true;
}

void SlotManager::PlaceOrRemoveStaff(bool overBoard) {
  engine::GameObject* staff = myStaf.Get();
  if (!staff) return;
  // Over the board the icon is what the player keeps: a staff member placed as well would be
  // one purchase twice.
  if (overBoard) {
    RemoveStaff();
    return;
  }
  if (auto* selectable = staff->GetComponent<engine::FingerSelectable>()) selectable->Deselect();
  if (auto* handle = staff->GetComponent<DragManager>()) handle->used = true;
  ChefController* controller = _stafController.Get();
  // Only when UnDrag reports success does the cell give up its icon; otherwise icon and level
  // stay.
  if (controller && controller->UnDrag()) {
    if (Slot* own = _mySLot.Get()) {
      gameObject().SetActive(false);
      own->level = 0;
      // In the same frame as the station's roster that now holds it.
      WriteCellNow(*own);
    }
  }
}

void SlotManager::RemoveStaff() {
  engine::GameObject* staff = myStaf.Get();
  if (!staff) return;
  if (auto* selectable = staff->GetComponent<engine::FingerSelectable>()) selectable->Deselect();
  // The arrow is switched off separately, through the controller, while the staff member still
  // exists.
  if (ChefController* controller = _stafController.Get())
    if (engine::GameObject* arrow = controller->lastArrow.Get()) arrow->SetActive(false);
  staff->SetActive(false);
  scene().Destroy(*staff);
}

// Called on the icon that stays, with the dropped icon and its cell. Equal levels rise by one: 2
// on 2 leaves 3 here and 0 in iSlot. An icon dropped on itself, unequal levels or another board
// change nothing.
void SlotManager::MergeIcons(int otherLevel, engine::GameObject& otherObje, Slot& iSlot) {
  Slot* target = _mySLot.Get();
  if (&otherObje == &gameObject() || !target) return;
  if (otherLevel != target->level || !OneBoard(*this, otherObje)) return;
  target->level = otherLevel + 1;
  ++merges;
  otherObje.SetActive(false);
  iSlot.level = 0;
  // This icon was shown throughout, so OnEnable does not redraw it; the new level must be drawn
  // here.
  SellectSprite();
  engine::Log::Info("Merge icon ici");
  // The target icon stays shown, so no show or hide writes its new level; the emptied cell is
  // written with it, so that no commit keeps the merged icon and the one dropped on it.
  if (SlotSave* save = _slotSave.Get()) save->WriteNow();
  WriteCellNow(iSlot);
}

void SlotManager::RetunrToNormal() {
  // Needed even if the icon is now hidden: a drag off the board disables its image, and the next
  // purchase or move into this cell would show a blank icon.
  ShowIconImage(true);
  myStafMesh = nullptr;
  _stafController = nullptr;
  myStaf = nullptr;
  dragging_ = false;
  dragFinger_ = engine::FingerSelectable::kNoFinger;
}

// Leaves dragging_ false, so Update and DeSellected ignore this staff member; DeSellectedEnvoy
// handles its drop.
void SlotManager::SetEnvoy(engine::GameObject& iStaff) {
  ShowIconImage(false);
  myStaf = &iStaff;
  myStafMesh = ModelOf(iStaff);
}

void SlotManager::DeSellectedEnvoy() {
  const auto [hit, object] = PointerIsOverUI();
  engine::GameObject* staff = myStaf.Get();
  Slot* own = _mySLot.Get();
  if (!hit || !object || !staff || !own) return;
  const ChefController* controller = staff->GetComponent<ChefController>();
  // The level comes from the staff member rather than from this icon's cell, and is 0 without a
  // ChefController.
  const int staffLevel = controller ? controller->level : 0;
  if (HasTag(*object, "Slot")) {
    Slot* target = object->GetComponent<Slot>();
    const engine::GameObject* targetIcon = target ? target->icon() : nullptr;
    if (!targetIcon || !OneBoard(*this, *targetIcon)) return;
    target->SellectedSlot(staffLevel);
    gameObject().SetActive(false);
    own->level = 0;
  } else if (HasTag(*object, "Icon")) {
    if (SlotManager* other = object->GetComponent<SlotManager>())
      other->MergeIcons(staffLevel, gameObject(), *own);
  }
}

// Uses the first touch, or the mouse when there is none. DropOnBoard instead passes the place of
// the finger that holds the icon.
std::pair<bool, engine::GameObject*> SlotManager::PointerIsOverUI() {
  const auto& touches = engine::Input::touches();
  const glm::vec2 at = touches.empty() ? engine::Input::mousePosition() : touches.front().position;
  return UiRaycast::PointerIsOverUI(at);
}

engine::Pointer SlotManager::ScreenPosToPointerData(glm::vec2 screenPos) {
  return UiRaycast::ScreenPosToPointerData(screenPos);
}

engine::GameObject* SlotManager::UIRaycast(const engine::Pointer& pointer) {
  return UiRaycast::UIRaycast(pointer);
}

void SlotManager::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("envoy", envoy);
  v.Field("chefPrefab", chefPrefab);
  v.Field("movingParent", movingParent);
  v.Field("Sprites", Sprites);
  v.Field("levelText", levelText);
  v.Field("layer", layer);
  // This field is separate from the Slot's level, which is what cellLevel reads for the picture
  // and for new staff.
  v.Field("level", level);
}

}  // namespace game
