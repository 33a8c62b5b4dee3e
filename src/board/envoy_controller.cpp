#include "board/envoy_controller.h"

#include "board/slot_manager.h"

#include "board/slot.h"
#include "board/slot_save.h"
#include "core/finger/finger_selectable.h"
#include "core/finger/fingers.h"
#include "core/scene/fields.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/input.h"
#include "kitchen/chef_controller.h"
#include "kitchen/drag_manager.h"

namespace game {

engine::Ref<EnvoyController> EnvoyController::instance;

void EnvoyController::Awake() {
  instance = this;
  for (const auto& t : staffTemplates)
    if (engine::GameObject* staffTemplate = t.Get())
      if (auto* handle = staffTemplate->GetComponent<DragManager>()) handle->envoy = &gameObject();
}

void EnvoyController::Start() {
  _sprite = gameObject().GetComponent<engine::Image>();
  ShowImage(false);
}

void EnvoyController::ShowImage(bool on) {
  if (engine::Image* image = _sprite.Get()) image->enabled(on);
  if (engine::Text* label = levelText.Get()) label->enabled(on);
}

void EnvoyController::Sellected(engine::GameObject& s) {
  if (engine::GameObject* carried = connectedStaf.Get(); carried && carried != &s) {
    // One carry at a time. One let go in this frame still drops first; while another finger
    // still carries one, this staff member is carried without the envoy, and its release puts
    // it back at a station as the body it shows says.
    if (!CarriedStaffLetGo()) return;
    DeSellected();
    ForgetStaff();
  }
  const auto* selectable = s.GetComponent<engine::FingerSelectable>();
  carryFinger_ = selectable ? selectable->fingerId() : engine::FingerSelectable::kNoFinger;
  carryAt_ = FirstPointer();
  CarrierPointer();
  connectedStaf = &s;
  const engine::Transform& root = s.transform();
  staffMesh = root.childCount() > 0 ? &root.GetChild(0)->gameObject() : nullptr;
  const ChefController* controller = s.GetComponent<ChefController>();
  Level = controller ? controller->level : 0;
  HookRelease(s, true);
}

void EnvoyController::HookRelease(engine::GameObject& staff, bool on) {
  auto* selectable = staff.GetComponent<engine::FingerSelectable>();
  if (!selectable) return;
  auto& actions = selectable->onDeselect;
  std::erase_if(actions, [this](const engine::ButtonAction& a) { return a.target.Get() == this; });
  if (on) actions.insert(actions.begin(), engine::ButtonAction{this, "TestBoard"});
}

void EnvoyController::TestBoard() { TestBoardAt(CarrierPointer()); }

glm::vec2 EnvoyController::FirstPointer() {
  const std::vector<engine::Finger> fingers = engine::GetFingers(scene());
  return fingers.empty() ? engine::Input::mousePosition() : fingers.front().screenPosition;
}

glm::vec2 EnvoyController::CarrierPointer() {
  if (carryFinger_ == engine::FingerSelectable::kNoFinger) return carryAt_ = FirstPointer();
  for (const engine::Finger& f : engine::GetFingers(scene()))
    if (f.id == carryFinger_ && !f.isHover) carryAt_ = f.screenPosition;
  return carryAt_;
}

void EnvoyController::TestBoardAt(glm::vec2 at) {
  const engine::Ray ray{glm::vec3(at, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
  outHit = engine::Physics::Raycast(scene(), ray, kBoardRay, static_cast<std::uint32_t>(layer));
  if (engine::GameObject* mesh = staffMesh.Get()) mesh->SetActive(!outHit);
  ShowImage(outHit.has_value());
}

void EnvoyController::UnSellected() {
  if (engine::GameObject* staff = connectedStaf.Get()) HookRelease(*staff, false);
  carryFinger_ = engine::FingerSelectable::kNoFinger;
  staffMesh = nullptr;
  connectedStaf = nullptr;
  Level = 0;
}

bool EnvoyController::CarryEnded() {
  if (carryFinger_ != engine::FingerSelectable::kNoFinger) {
    // Only the carrying pointer's release ends the carry: another finger's tap must not drop
    // a staff member that is still held, where that other finger is.
    for (const engine::Finger& f : engine::GetFingers(scene()))
      if (f.id == carryFinger_ && !f.isHover) return f.up;
    return true;
  }
  if (video) return engine::Input::GetMouseButtonUp(0);
  const auto& touches = engine::Input::touches();
  return !touches.empty() && touches.front().phase == engine::TouchPhase::Ended;
}

bool EnvoyController::CarriedStaffLetGo() const {
  const engine::GameObject* staff = connectedStaf.Get();
  const DragManager* handle = staff ? staff->GetComponent<DragManager>() : nullptr;
  return handle && !handle->drag;
}

void EnvoyController::Update() {
  if (!engine::GetFingers(scene()).empty() && connectedStaf) {
    const glm::vec2 at = CarrierPointer();
    transform().position(glm::vec3(at, 0.0f));
    TestBoardAt(at);
  }
  // The carry ends with the release of whichever pointer holds the staff member. A carry begun
  // by a touch must not wait for the mouse (nor the other way round): a later release of the
  // other pointer would drop onto the board a staff member that has meanwhile rejoined its
  // station, and the station's roster would keep it too.
  if ((CarryEnded() || CarriedStaffLetGo()) && connectedStaf) {
    DeSellected();
    ForgetStaff();
  }
  if (const engine::Image* image = _sprite.Get(); image && image->enabled())
    ShowLevelImage(sprites, Level, _sprite.Get(), levelText.Get());
}

void EnvoyController::DeSellected() {
  engine::GameObject* staff = connectedStaf.Get();
  engine::GameObject* hit = outHit ? outHit->gameObject : nullptr;
  if (!staff || !hit) return;
  if (hit->tag() == "Panel") {
    ReturnStaff();
    return;
  }
  if (hit->tag() != "Slot") return;
  ShowImage(false);
  Slot* cell = hit->GetComponent<Slot>();
  if (!cell || cell->iconShown()) {
    ReturnStaff();
    return;
  }
  const ChefController* controller = staff->GetComponent<ChefController>();
  if (!BoardTakes(*cell, controller)) {
    ReturnStaff();
    return;
  }
  // Shown and its level set, and written in the same frame as the roster that lets it go.
  if (engine::GameObject* icon = cell->icon()) icon->SetActive(true);
  cell->level = controller ? controller->level : Level;
  WriteCellNow(*cell);
  // The icon is its record now: the roster that kept it through the carry lets it go.
  if (auto* carried = staff->GetComponent<ChefController>()) carried->LeaveCarriedRoster();
  staff->SetActive(false);
  scene().Destroy(*staff);
  ForgetStaff();
}

bool EnvoyController::BoardTakes(const Slot& cell, const ChefController* staff) {
  // With two boards on the screen's panels (chefs in the kitchen view, waiters in the dining
  // room), a staff member reached from the other view would turn into an icon of the other
  // kind, and a chef would come back as a waiter. A cell's board makes staff of its icon's
  // template; only staff of that kind may drop onto it.
  const engine::GameObject* icon = cell.icon();
  const SlotManager* board = icon ? icon->GetComponent<SlotManager>() : nullptr;
  const engine::GameObject* made = board ? board->chefPrefab.Get() : nullptr;
  const ChefController* kind = made ? made->GetComponent<ChefController>() : nullptr;
  if (!kind || !staff) return true;
  return kind->Chef == staff->Chef;
}

void EnvoyController::ReturnStaff() {
  engine::GameObject* staff = connectedStaf.Get();
  DragManager* handle = staff ? staff->GetComponent<DragManager>() : nullptr;
  if (handle) handle->BactToStartPos();
  ShowImage(false);
  if (engine::GameObject* mesh = staffMesh.Get()) mesh->SetActive(true);
  // Its own release ran while the body was hidden (as on the way onto the board), so it joined
  // nothing; with the body shown it now rejoins its station. Still being dragged: its release
  // is yet to come and sees the body shown.
  if (handle && !handle->drag) {
    // Back where the carry started, whatever station the hidden body last hovered over.
    if (auto* controller = staff->GetComponent<ChefController>()) controller->isArea = false;
    handle->DeSellected();
  }
  ForgetStaff();
}

void EnvoyController::ForgetStaff() {
  if (engine::GameObject* staff = connectedStaf.Get()) HookRelease(*staff, false);
  carryFinger_ = engine::FingerSelectable::kNoFinger;
  staffMesh = nullptr;
  Level = 0;
  connectedStaf = nullptr;
}

void EnvoyController::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("video", video);
  v.Field("Level", Level);
  v.Field("layer", layer);
  v.Field("sprites", sprites);
  v.Field("levelText", levelText);
  v.Field("staffTemplates", staffTemplates);
}

}  // namespace game
