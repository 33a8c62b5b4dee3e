/*
 * Takes a snapshot of the running scene that the policy then decides from. LookAt first checks
 * that the wallet and both view panels exist, then has helpers fill one SceneLook with boards,
 * stations, idle staff, unlocks and the tutorial hand. UI places come from screen rectangles and
 * world places from the live camera; unlock buttons, floors and staff must also pass a UI raycast
 * before they count as on screen. Hidden panels are searched too, so the board of the view that is
 * not showing is still reported. The hint holds a raw object pointer that keeps nothing alive, so
 * a snapshot should not outlive the frame it describes.
 */
#include "app/autoplay/scene_look.h"

#include <algorithm>
#include <string_view>

#include "agents/ai.h"
#include "agents/idle_state.h"
#include "app/script/scene_path.h"
#include "board/right_button.h"
#include "board/slot.h"
#include "core/input/device.h"
#include "core/save/scene_save.h"
#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/game_object.h"
#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/screen_anchor.h"
#include "core/ui/ui.h"
#include "core/ui/ui_raycast.h"
#include "economy/buy_slot.h"
#include "economy/game_data.h"
#include "kitchen/build_controller.h"
#include "kitchen/chef_controller.h"
#include "kitchen/save_and_load.h"
#include "onboarding/tutorial.h"

namespace app::autoplay {
namespace {

constexpr int kCells = 12;
// In the order of the View enum: the loops below use one index for both, and LookAtUnlocks casts
// it straight to a View.
const char* const kPanels[] = {"Canvas/Kitchen Panel", "Canvas/Restaurant Panel"};

// The object at path whether it shows or not (a hidden view's board is still there).
engine::GameObject* FindAnyByPath(engine::Scene& scene, std::string_view path) {
  // "Canvas/Kitchen Panel/Cell 3" splits into the root "Canvas" and the rest "Kitchen Panel/Cell
  // 3", which goes to Find. If one root of that name lacks the rest, the search goes on to the
  // next root.
  const std::size_t slash = path.find('/');
  const std::string_view root = path.substr(0, slash);
  for (const auto& o : scene.objects()) {
    if (o->isTemplate() || o->transform().parent() || o->name() != root) continue;
    if (slash == std::string_view::npos) return o.get();
    if (engine::Transform* found = o->transform().Find(path.substr(slash + 1)))
      return &found->gameObject();
  }
  return nullptr;
}

// A missing object or one without a rectangle gives (-1, -1), which OnScreen rejects, so callers
// need no null check of their own.
glm::vec2 CentreOnScreen(const engine::GameObject* object) {
  const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->screenCenter() : glm::vec2(-1.0f);
}

// The upper edges are excluded: on a screen 1080 wide, x may be 0 up to just below 1080.
bool OnScreen(const engine::Scene& scene, glm::vec2 p) {
  const engine::Device& device = scene.device();
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(device.screenWidth()) &&
         p.y < static_cast<float>(device.screenHeight());
}

BoardLook LookAtBoard(engine::Scene& scene, const std::string& panel) {
  BoardLook board;
  for (int i = 1; i <= kCells; ++i) {
    engine::GameObject* cell = FindAnyByPath(scene, panel + "/Cell " + std::to_string(i));
    const auto* slot = cell ? cell->GetComponent<game::Slot>() : nullptr;
    // A cell that is not found is left out, not added with level 0, or FreeCells would count it as
    // room for a purchase.
    if (!slot) continue;
    // Level 0 is kept for "no icon", so a shown icon counts as at least 1: shown at level 0 gives
    // 1, while a hidden icon at level 3 gives 0.
    board.cells.push_back({CentreOnScreen(cell), slot->iconShown() ? std::max(slot->level, 1) : 0});
  }
  board.title = CentreOnScreen(FindAnyByPath(scene, panel + "/Title"));
  engine::GameObject* buy = FindAnyByPath(scene, panel + "/Buy");
  board.buy = CentreOnScreen(buy);
  if (const auto* rect = buy ? buy->GetComponent<engine::RectTransform>() : nullptr)
    board.buyHalfSize = glm::abs(rect->screenSize()) * 0.5f;
  // The hidden view's button can still be interactable, so it must be active as well. For that
  // view CanBuy compares price with money instead.
  if (const auto* button = buy ? buy->GetComponent<engine::Button>() : nullptr)
    board.buyUsable = button->interactable && buy->activeInHierarchy();
  // Without this component the price stays 0, which WantedKind takes as no price to compare with.
  if (const auto* right = buy ? buy->GetComponent<game::RightButton>() : nullptr)
    board.price = right->cost;
  return board;
}

// The centre of a station's floor: what a player drops staff on.
glm::vec3 FloorCentre(const engine::GameObject& station) {
  if (const engine::Transform* floor = station.transform().Find("Floor Area"))
    return floor->position();
  // The collider's centre is in the station's local space, so it has to be transformed before the
  // camera can project it.
  if (const auto* collider = station.GetComponent<engine::Collider>())
    return station.transform().TransformPoint(collider->center);
  return station.transform().position();
}

// Open floor: in front of the camera, on the screen, with no UI element over it.
bool OpenFloor(engine::Scene& scene, glm::vec3 screenPoint) {
  // The depth test is needed because a point behind the camera can still project to a pixel inside
  // the screen.
  return screenPoint.z > 0 && OnScreen(scene, glm::vec2(screenPoint)) &&
         !engine::UiRaycast(scene, glm::vec2(screenPoint)).gameObject;
}

// Where a staff member that stands in the restaurant (not one being carried) shows, with its
// station; none for one without a station.
struct Member {
  // Used for its address alone, to match a member with its station. LookAtStations casts to
  // game::Station first, because a void pointer comparison makes no base class adjustment.
  const void* station = nullptr;
  StaffLook look;
};

std::vector<Member> StaffInView(engine::Scene& scene, const engine::Camera& camera) {
  std::vector<Member> members;
  for (game::ChefController* staff : scene.FindObjectsOfType<game::ChefController>()) {
    const game::AI* ai = staff->_ai.Get();
    if (staff->drag || !ai || !ai->myBuild) continue;
    const engine::GameObject& body = staff->gameObject();
    const auto* collider = body.GetComponent<engine::Collider>();
    // Aim at the middle of the body where there is a collider; the transform's own position is the
    // fallback.
    const glm::vec3 centre =
        collider ? body.transform().TransformPoint(collider->center) : body.transform().position();
    const glm::vec3 p = camera.WorldToScreenPoint(centre);
    members.push_back({ai->myBuild.Get(), {glm::vec2(p), OpenFloor(scene, p), staff->level}});
  }
  return members;
}

// Who stands idle: a player sees the staff standing at their places with nothing to do.
void LookAtIdleStaff(engine::Scene& scene, SceneLook& look) {
  for (const game::AI* agent : scene.FindObjectsOfType<game::AI>()) {
    if ((!agent->isChef && !agent->isWaiter) || !agent->myBuild) continue;
    const int kind = agent->isChef ? 0 : 1;
    ++look.placed[kind];
    // The state is compared by identity with the shared idle instance, and the result adds 0 or 1.
    // Three placed chefs with one idle give placed[0] = 3 and idle[0] = 1.
    look.idle[kind] += agent->activeOrder.get() == game::IdleState::Instance().get();
  }
}

void LookAtStations(engine::Scene& scene, SceneLook& look) {
  // Without a live camera the stations are still listed with their staff and places, but none is
  // on screen and none has members.
  engine::Camera* camera = engine::LiveCamera(scene);
  const std::vector<Member> staff = camera ? StaffInView(scene, *camera) : std::vector<Member>{};
  for (game::BuildController* station : scene.FindObjectsOfType<game::BuildController>()) {
    const engine::GameObject& object = station->gameObject();
    StationLook seen;
    seen.name = object.name();
    seen.waiters = station->isWaiterBuild;
    // A station without points has 0 places, so ShortStation never picks it.
    seen.places = station->points ? static_cast<int>(station->points->points.size()) : 0;
    // Staff and lowestLevel come from the roster, members from the bodies in the scene, so a
    // carried member is missing from members whatever the roster says. Levels 3, 1, 2 give staff 3
    // and lowestLevel 1.
    if (const auto* roster = object.GetComponent<game::SaveAndLoad>()) {
      seen.staff = static_cast<int>(roster->levels.size());
      if (!roster->levels.empty())
        seen.lowestLevel = *std::min_element(roster->levels.begin(), roster->levels.end());
    }
    if (camera) {
      const glm::vec3 p = camera->WorldToScreenPoint(FloorCentre(object));
      seen.at = glm::vec2(p);
      seen.onScreen = OpenFloor(scene, p);
      for (const Member& member : staff)
        if (member.station == static_cast<const game::Station*>(station))
          seen.members.push_back(member.look);
    }
    look.stations.push_back(seen);
  }
}

void LookAtUnlocks(engine::Scene& scene, SceneLook& look) {
  for (game::BuySlot* slot : scene.FindObjectsOfType<game::BuySlot>()) {
    const std::string& name = slot->gameObject().name();
    UnlockLook seen;
    seen.slot = name;
    seen.station = !slot->table;
    // The price its button shows now, with the surcharge that its panel tells of.
    seen.charge = slot->PriceNow() + (slot->ChargeNow() - slot->gemCost);
    // The button's panel tells which view the unlock belongs to. Hidden panels are searched as
    // well, so that the policy knows when to switch views first.
    for (int v = 0; v < 2; ++v) {
      engine::GameObject* button =
          FindAnyByPath(scene, std::string(kPanels[v]) + "/" + name + " Unlock");
      if (!button) continue;
      seen.view = static_cast<View>(v);
      seen.at = CentreOnScreen(button);
      // The raycast keeps a tap from landing on something drawn over the button, such as an open
      // panel.
      seen.onScreen = button->activeInHierarchy() && OnScreen(scene, seen.at) &&
                      UiHitsObject(scene, seen.at, *button);
    }
    look.unlocks.push_back(seen);
    engine::GameObject* panel = slot->buyPanel.Get();
    // There is room for one panel: if several were open, the last slot visited would win.
    if (panel && panel->activeInHierarchy()) {
      const std::string path = "Purchase Canvas/" + panel->name();
      look.panel =
          PanelLook{name, CentreOnScreen(FindActiveByPath(scene, path + "/Buy")),
                    CentreOnScreen(FindActiveByPath(scene, path + "/Close")), slot->ChargeNow()};
    }
  }
}

// Hands of the tutorial's hints: a pinned tag (it stands on a world object) or an element named
// as a hand. A pinned tag comes first: where a hint shows both (drag from the board, drop on the
// station), the pinned one says where the drag ends.
void LookForHand(const engine::GameObject& object, bool pinned, SceneLook& look) {
  if (!object.activeInHierarchy() || look.hand) return;
  // An anchored tag ends the descent in both passes, so a "Hand" inside it is not mistaken for a
  // hand at a plain screen place.
  if (const auto* anchor = object.GetComponent<engine::ScreenAnchor>()) {
    if (pinned)
      look.hand = HintLook{anchor->target ? &anchor->target->gameObject() : nullptr,
                           CentreOnScreen(&object)};
    return;
  }
  for (engine::Transform* child : object.transform().children())
    LookForHand(child->gameObject(), pinned, look);
  // Children are tried before their parent, so a "Hand" nested in a "Hands" group wins over the
  // group. The name must begin with the word: "Hand 2" matches, "Left Hand" does not.
  if (!pinned && !look.hand && object.name().starts_with("Hand"))
    look.hand = HintLook{nullptr, CentreOnScreen(&object)};
}

void LookAtTutorial(SceneLook& look) {
  const game::Tutorial* tutorial = game::Tutorial::instance.Get();
  if (!tutorial || !tutorial->gameObject().activeInHierarchy()) return;
  // The pinned pass has to run first, since the second returns at once when a hand is already set.
  LookForHand(tutorial->gameObject(), true, look);
  LookForHand(tutorial->gameObject(), false, look);
}

}  // namespace

int BoardLook::FreeCells() const {
  return static_cast<int>(
      std::count_if(cells.begin(), cells.end(), [](const CellLook& c) { return c.level == 0; }));
}

bool UiHitsObject(engine::Scene& scene, glm::vec2 point, const engine::GameObject& object) {
  const engine::UiHit hit = engine::UiRaycast(scene, point);
  // The hit may be a label or image inside the button, so the walk goes up through the parents. No
  // hit leaves t null and gives false.
  for (const engine::Transform* t = hit.gameObject ? &hit.gameObject->transform() : nullptr; t;
       t = t->parent())
    if (&t->gameObject() == &object) return true;
  return false;
}

SceneLook LookAt(engine::Scene& scene) {
  SceneLook look;
  const game::GameData* wallet = game::GameData::instance.Get();
  engine::GameObject* kitchen = FindAnyByPath(scene, kPanels[0]);
  engine::GameObject* restaurant = FindAnyByPath(scene, kPanels[1]);
  // The look returned here still has ready false, on which Decide does nothing.
  if (!wallet || !kitchen || !restaurant) return look;
  look.ready = true;
  look.scale = engine::Canvas::ScaleFactor(scene.device());
  const engine::SaveStore& store = engine::SaveOf(scene);
  look.money = game::GameData::Money(store);
  look.gems = game::GameData::Gem(store);
  look.chefsBought = game::GameData::TotalChef(store);
  look.waitersBought = game::GameData::TotalWaiter(store);
  // Restaurant needs its panel up and the kitchen's down; when both or neither show, the view is
  // Kitchen.
  look.view = restaurant->activeInHierarchy() && !kitchen->activeInHierarchy() ? View::Restaurant
                                                                               : View::Kitchen;
  for (int v = 0; v < 2; ++v) look.boards[v] = LookAtBoard(scene, kPanels[v]);
  look.viewButtons[0] = CentreOnScreen(FindAnyByPath(scene, "Canvas/Kitchen"));
  look.viewButtons[1] = CentreOnScreen(FindAnyByPath(scene, "Canvas/Restaurant"));
  LookAtStations(scene, look);
  LookAtIdleStaff(scene, look);
  LookAtUnlocks(scene, look);
  LookAtTutorial(look);
  return look;
}

}  // namespace app::autoplay
