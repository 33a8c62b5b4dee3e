// A restaurant with a merge board on its screen: a camera over the restaurant, a fry station and
// a waiters' station whose floors the staff's rays find, and a canvas with a board panel (tag
// "Panel") of cells in a row, each with its icon, a buy button for chefs, the envoy and the node
// that dragged icons hang under. The panel and the cells carry colliders on the board's layer at
// their pixels. Icons are driven by the mouse through the device and the pointer layer, as the
// window drives them.
#pragma once

#include <string>
#include <vector>

#include "board/board_collider.h"
#include "board/envoy_controller.h"
#include "board/right_button.h"
#include "board/slot.h"
#include "board/slot_manager.h"
#include "board/slot_save.h"
#include "board/slot_save_link.h"
#include "core/finger/finger_drag_along.h"
#include "core/finger/finger_selectable.h"
#include "core/scene/camera.h"
#include "core/ui/ui.h"
#include "kitchen/staff_fixture.h"
#include "kitchen/type_controller.h"

namespace test {

class BoardRestaurant : public StaffRestaurant {
 public:
  static constexpr int kBoardLayer = 9;
  static constexpr int kCells = 4;

  // The restaurant after a restart: the records kept from the last run carried into its store,
  // then run for as long as the cells take to load (see CarryOver).
  void RestartFrom(engine::SaveStore& kept, float seconds = 0.3f);

  BoardRestaurant() {
    engine::GameObject& cam = scene().CreateObject("Main Camera");
    cam.tag("MainCamera");
    // Straight down and orthographic, so that a staff member on a finger's ray, at any screen
    // depth, stands above what the finger shows.
    cam.transform().position({0.0f, 20.0f, 0.0f});
    cam.transform().localEulerAngles({90.0f, 0.0f, 0.0f});
    camera = &cam.AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 12.0f;
    fry = MakeKitchen("Fry", 1, {-4, 0, 6}).station;
    GiveFloor(*fry);
    GiveRoster(*fry, "fry");
    waiters = &MakeWaiterStation({4, 0, -3});
    GiveFloor(*waiters);
    GiveRoster(*waiters, "waiters");
    for (engine::GameObject* t : {chefTemplate, waiterTemplate}) MakeDraggable(*t);

    engine::GameObject& canvasObject = scene().CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    canvas = &canvasObject.transform();
    panel = &Element(canvasObject, "Panel", {0.5f, 0.12f}, {0, 0}, {1040, 380});
    panel->tag("Panel");
    Collide(*panel).near = 30.0f;
    for (int i = 0; i < kCells; ++i) AddCell(i);
    engine::GameObject& buyObject = Element(canvasObject, "Buy", {0.5f, 0.3f}, {0, 0}, {400, 120});
    buyObject.AddComponent<engine::Button>();
    buy = &buyObject.AddComponent<game::RightButton>();
    buy->chef = true;
    buy->costText =
        &Element(buyObject, "Price", {0.5f, 0.5f}, {0, 0}, {300, 100}).AddComponent<engine::Text>();
    for (game::SlotManager* icon : icons) buy->slots.push_back(&icon->gameObject());
    buyObject.GetComponent<engine::Button>()->onClick.push_back({buy, "GetAStafIcon"});
    engine::GameObject& envoyObject =
        Element(canvasObject, "Envoy", {0.5f, 0.5f}, {0, 0}, {150, 150});
    envoyObject.GetComponent<engine::Image>()->raycastTarget = false;
    envoy = &envoyObject.AddComponent<game::EnvoyController>();
    envoy->video = true;
    envoy->layer = 1 << kBoardLayer;
    envoy->sprites = Pictures();
    envoy->staffTemplates = {chefTemplate, waiterTemplate};
    moving = &Element(canvasObject, "Moving", {0.5f, 0.5f}, {0, 0}, {0, 0}, false).transform();
  }

  // Seven pictures "level0" to "level6".
  static std::vector<game::IconImage> Pictures() {
    std::vector<game::IconImage> pictures;
    for (int i = 0; i <= 6; ++i)
      pictures.push_back({"level" + std::to_string(i), glm::vec4(0.1f * static_cast<float>(i))});
    return pictures;
  }

  // Fills cell i with an icon of level, once the board has restored itself (starting it first).
  void Put(int i, int level) {
    if (!scene().started()) RunSeconds(0.05f);
    cells[static_cast<std::size_t>(i)]->SellectedSlot(level);
  }
  int Level(int i) const { return cells[static_cast<std::size_t>(i)]->level; }
  bool Shown(int i) const { return cells[static_cast<std::size_t>(i)]->iconShown(); }
  std::string Picture(int i) const {
    return icons[static_cast<std::size_t>(i)]->gameObject().GetComponent<engine::Image>()->sprite;
  }

  glm::vec2 CellAt(int i) const {
    return cells[static_cast<std::size_t>(i)]
        ->gameObject()
        .GetComponent<engine::RectTransform>()
        ->screenCenter();
  }
  // Beside cell i's icon, still on the cell.
  glm::vec2 CellEdge(int i) const { return CellAt(i) + glm::vec2(0.0f, 90.0f); }
  glm::vec2 PanelCorner() const {
    return panel->GetComponent<engine::RectTransform>()->screenCenter() + glm::vec2(480.0f, 170.0f);
  }
  glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  glm::vec2 StationAt(const game::BuildController& s) const {
    return ScreenOf(s.transform().position());
  }
  glm::vec2 Away() const { return ScreenOf({0.0f, 0.0f, 0.0f}); }

  void Press(glm::vec2 at) {
    scene().device().QueueMousePosition(at);
    scene().device().QueueMouseButton(0, true);
    Run(1);
  }
  // Moves in a few steps, a frame each, so that whatever follows the finger sees the way.
  void MoveTo(glm::vec2 to, int steps = 4) {
    const glm::vec2 from = scene().device().mousePosition();
    for (int s = 1; s <= steps; ++s) {
      scene().device().QueueMousePosition(
          glm::mix(from, to, static_cast<float>(s) / static_cast<float>(steps)));
      Run(1);
    }
  }
  // Moves and lets go in one frame: what follows the finger has not seen the new place yet.
  void ReleaseAt(glm::vec2 at) {
    scene().device().QueueMousePosition(at);
    Release();
  }
  void Release() {
    scene().device().QueueMouseButton(0, false);
    Run(1);
  }
  // Press, move, hold still a frame (what follows the finger has caught up), release.
  void Drag(glm::vec2 from, glm::vec2 to) {
    Press(from);
    MoveTo(to);
    Run(1);
    Release();
  }

  // Live staff members of a template, by the template's name.
  int LiveStaff(const std::string& name) const { return CountLive(name + "(Clone)"); }

  engine::Camera* camera = nullptr;
  game::BuildController* fry = nullptr;
  game::BuildController* waiters = nullptr;
  engine::Transform* canvas = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Transform* moving = nullptr;
  std::vector<game::Slot*> cells;
  std::vector<game::SlotSave*> saves;
  std::vector<game::SlotManager*> icons;
  game::RightButton* buy = nullptr;
  game::EnvoyController* envoy = nullptr;

 private:
  engine::GameObject& Element(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 at, glm::vec2 size, bool image = true) {
    engine::GameObject& o = scene().CreateObject(name, &parent.transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchor = anchor;
    rect.anchoredPosition = at;
    rect.size = size;
    if (image) o.AddComponent<engine::Image>();
    return o;
  }

  game::BoardCollider& Collide(engine::GameObject& o) {
    o.layer(kBoardLayer);
    o.AddComponent<engine::BoxCollider>().isTrigger = true;
    return o.AddComponent<game::BoardCollider>();
  }

  void AddCell(int i) {
    engine::GameObject& cell = Element(*panel, "Cell " + std::to_string(i + 1), {0.5f, 0.5f},
                                       {-375.0f + 250.0f * static_cast<float>(i), 0}, {200, 200});
    cell.tag("Slot");
    Collide(cell);
    cells.push_back(&cell.AddComponent<game::Slot>());
    auto& save = cell.AddComponent<game::SlotSave>();
    save.slotKey = "cell." + std::to_string(i + 1);
    saves.push_back(&save);
    engine::GameObject& icon = Element(cell, "Icon", {0.5f, 0.5f}, {0, 0}, {150, 150});
    icon.tag("Icon");
    icon.SetActive(false);
    auto& selectable = icon.AddComponent<engine::FingerSelectable>();
    auto& detector = icon.AddComponent<engine::FingerDownDetector>();
    auto& slotManager = icon.AddComponent<game::SlotManager>();
    slotManager.chefPrefab = chefTemplate;
    slotManager.movingParent = moving;
    slotManager.Sprites = Pictures();
    slotManager.layer = 1 << kBoardLayer;
    selectable.onDeselect.push_back({&slotManager, "DeSellected"});
    detector.onFingerDown.push_back({&slotManager, "SellectedSlot"});
    icon.AddComponent<game::SlotSaveLink>();
    icons.push_back(&slotManager);
  }

  void MakeDraggable(engine::GameObject& t) {
    auto* handle = t.GetComponent<game::DragManager>();
    auto& selectable = t.AddComponent<engine::FingerSelectable>();
    selectable.onSelect.push_back({handle, "Sellected"});
    selectable.onDeselect.push_back({handle, "DeSellected"});
    t.AddComponent<engine::FingerDragAlong>();
    auto& body = t.AddComponent<engine::BoxCollider>();
    body.size = {0.7f, 1.6f, 0.7f};
    body.center = {0.0f, 1.0f, 0.0f};
    t.transform().GetChild(0)->gameObject().AddComponent<game::TypeController>();
  }
};

}  // namespace test

namespace test {

// What a restart keeps: the board's, the rosters' and the wallet's records, copied into the
// store of a fresh restaurant before it starts.
inline void CarryOver(engine::SaveStore& from, engine::SaveStore& to) {
  for (int i = 1; i <= BoardRestaurant::kCells; ++i) {
    const std::string key = "cell." + std::to_string(i);
    if (from.HasKey(key + "midSlot")) to.SetInt(key + "midSlot", from.GetInt(key + "midSlot"));
    if (from.HasKey(key + "midSlotEnable"))
      to.SetBool(key + "midSlotEnable", from.GetBool(key + "midSlotEnable"));
  }
  for (const char* key : {"fry", "waiters"})
    if (from.HasKey(key)) to.SetIntList(key, from.GetIntList(key));
  for (const char* key : {"TatalChef", "TotalWaiter"})
    if (from.HasKey(key)) to.SetInt(key, from.GetInt(key));
  if (from.HasKey("Money")) to.SetFloat("Money", from.GetFloat("Money"));
}

inline void BoardRestaurant::RestartFrom(engine::SaveStore& kept, float seconds) {
  CarryOver(kept, store());
  RunSeconds(seconds);
}

}  // namespace test
