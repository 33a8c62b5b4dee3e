/*
 * Walks the objects of a loaded scene and checks the component fields that the game relies on,
 * throwing a ContentError at the first fault. CheckComponentFields hands each object that is not a
 * template to CheckObject, which runs one check per component type found there. Each check gets a
 * Checked that says where it is, and its Fail does not return, so the code after a failed test may
 * dereference what the test required. The order of the tests inside a check therefore matters.
 */
#include "content_checks.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "agents/ai.h"
#include "agents/table_controller.h"
#include "board/right_button.h"
#include "board/slot.h"
#include "board/slot_manager.h"
#include "core/content/content_error.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "economy/buy_slot.h"
#include "kitchen/build_controller.h"
#include "kitchen/chef_controller.h"
#include "kitchen/save_and_load.h"
#include "onboarding/cam_controller.h"
#include "onboarding/p_cam.h"
#include "onboarding/tutorial.h"

namespace game {
namespace {

// Where a check is: the file and the object, with the component and field each fault names.
struct Checked {
  // A reference: the file name must outlive the Checked, which holds for the temporaries built
  // during a scene check.
  const std::string& file;
  std::string object;
  const char* component;

  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw engine::ContentError({file, 0, 0, object, component, field}, problem);
  }
};

std::string Quoted(const engine::GameObject& object) {
  return "\"" + engine::ObjectPath(object) + "\"";
}

// Default stream formatting drops trailing zeros, so 4.0f appears in a message as "4".
std::string Number(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// A staff template: an agent with a staff member's controller, as a station or board makes it.
void CheckStaffTemplate(const Checked& at, const char* field, const engine::GameObject* staff) {
  if (!staff) at.Fail(field, "no staff template: nothing to make the staff member from");
  if (!staff->GetComponent<AI>())
    at.Fail(field, "the staff template " + Quoted(*staff) + " has no AI");
  if (!staff->GetComponent<ChefController>())
    at.Fail(field, "the staff template " + Quoted(*staff) + " has no ChefController");
}

// Needs a template that CheckStaffTemplate has passed: the AI is dereferenced without a test.
bool MakesChefs(const engine::GameObject& staff) { return staff.GetComponent<AI>()->isChef; }

void CheckIcon(const Checked& at, const SlotManager& icon) {
  CheckStaffTemplate(at, "chefPrefab", icon.chefPrefab.Get());
}

// The board icon that slots[i] names: an object with a SlotManager, the child of a cell.
const SlotManager& ButtonIcon(const Checked& at, const RightButton& button, std::size_t i) {
  const std::string field = "slots[" + std::to_string(i) + "]";
  const engine::GameObject* icon = button.slots[i].Get();
  if (!icon) at.Fail(field, "no icon: each entry is one of the board's icons");
  const auto* manager = icon->GetComponent<SlotManager>();
  const engine::Transform* cell = icon->transform().parent();
  if (!manager || !cell || !cell->gameObject().GetComponent<Slot>())
    at.Fail(field,
            Quoted(*icon) +
                " is not a board icon (an object with a SlotManager whose parent is a cell)");
  // Compares with the earlier entries only, so the message can name the first listing: for icons
  // A, B, A the fault is at slots[2] and points back to slots[0].
  for (std::size_t j = 0; j < i; ++j)
    if (button.slots[j].Get() == icon)
      at.Fail(field, "the icon " + Quoted(*icon) + " is listed again (first as slots[" +
                         std::to_string(j) + "]): each cell is listed once");
  return *manager;
}

void CheckBuyButton(const Checked& at, const RightButton& button) {
  // Equal flags cover both wrong cases, neither set and both set. From here on button.chef alone
  // tells the kind.
  if (button.chef == button.waiter)
    at.Fail("chef",
            "a buy button buys chefs or waiters: exactly one of \"chef\" and \"waiter\" "
            "is set");
  if (button.slots.empty()) at.Fail("slots", "the buy button has no cells to put staff in");
  for (std::size_t i = 0; i < button.slots.size(); ++i) {
    const SlotManager& icon = ButtonIcon(at, button, i);
    // Reported under the icon's own path, not the button's, since chefPrefab is the icon's field.
    // It must run before MakesChefs below, which dereferences the template.
    CheckIcon({at.file, engine::ObjectPath(icon.gameObject()), "SlotManager"}, icon);
    if (MakesChefs(*icon.chefPrefab.Get()) != button.chef)
      at.Fail(button.chef ? "chef" : "waiter",
              std::string("the board's icons make ") + (button.chef ? "waiters" : "chefs") +
                  " (slots[" + std::to_string(i) + "]), but the button charges " +
                  (button.chef ? "a chef's" : "a waiter's") + " price");
  }
}

void CheckRoster(const Checked& at, const SaveAndLoad& roster) {
  CheckStaffTemplate(at, "referanceObje", roster.referanceObje.Get());
  const auto* station = roster.gameObject().GetComponent<BuildController>();
  // Equal means a mismatch, as the two flags have opposite senses: a kitchen station
  // (isWaiterBuild false) with a template that makes waiters (MakesChefs false) is refused. A
  // roster on an object without a BuildController skips this test.
  if (station && MakesChefs(*roster.referanceObje.Get()) == station->isWaiterBuild)
    at.Fail("referanceObje", std::string("the station is a ") +
                                 (station->isWaiterBuild ? "waiters'" : "kitchen") +
                                 " station, but its staff template makes " +
                                 (station->isWaiterBuild ? "chefs" : "waiters"));
}

// The search starts at the object itself, so an object that carries the BuyCanvas counts as under
// it.
bool UnderBuyCanvas(const engine::GameObject& object) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<BuyCanvas>()) return true;
  return false;
}

void CheckUnlockSlot(const Checked& at, const BuySlot& slot) {
  // A station flag takes precedence over table: with both set, obje has to be a kitchen station.
  const bool station = slot.fry || slot.burger || slot.pizza || slot.sushi;
  if (!station && !slot.table)
    at.Fail("fry", "the slot has no kind: one of fry, burger, pizza, sushi or table is set");
  const engine::GameObject* unlocked = slot.obje.Get();
  if (!unlocked) at.Fail("obje", "nothing to unlock");
  const auto* kitchen = unlocked->GetComponent<BuildController>();
  if (station && (!kitchen || kitchen->isWaiterBuild))
    at.Fail("obje", Quoted(*unlocked) + " is not a kitchen station, which the slot's kind unlocks");
  if (!station && !unlocked->GetComponent<TableController>())
    at.Fail("obje", Quoted(*unlocked) + " is not a table, which the slot's kind unlocks");
  const engine::GameObject* panel = slot.buyPanel.Get();
  if (!panel) at.Fail("buyPanel", "no purchase panel: the slot can never be bought");
  if (!UnderBuyCanvas(*panel))
    at.Fail("buyPanel", Quoted(*panel) + " is not a purchase panel (an object under a BuyCanvas)");
}

void CheckTutorial(const Checked& at, const Tutorial& tutorial) {
  // The flags are gathered first so that one loop can report the first unset field in this order.
  // Either slot1 or slot2 is enough; with neither, the fault names slot1.
  const std::pair<const char*, bool> needed[] = {
      {"merge1", tutorial.merge1.Get() != nullptr},
      {"merge2", tutorial.merge2.Get() != nullptr},
      {"merge3", tutorial.merge3.Get() != nullptr},
      {"bc", tutorial.bc.Get() != nullptr},
      {"slot1", tutorial.slot1.Get() || tutorial.slot2.Get()}};
  for (const auto& [field, set] : needed)
    if (!set) at.Fail(field, "unset: the tutorial would wait on it for ever");
}

void CheckViews(const Checked& at, const CamController& views) {
  if (!views.kitCam.Get()) at.Fail("kitCam", "no kitchen camera");
  if (!views.resCam.Get()) at.Fail("resCam", "no restaurant camera");
  // Compared after both null tests, so two unset cameras are reported as a missing kitchen camera
  // rather than as the same one.
  if (views.kitCam.Get() == views.resCam.Get())
    at.Fail("resCam",
            "the restaurant view is the kitchen view's camera: a switch would show "
            "nothing new");
}

void CheckFraming(const Checked& at, const PCam& framing) {
  // Tested first because the upper limit for minHalfHeight is derived from it.
  if (framing.sceneWidth <= 0.0f)
    at.Fail("sceneWidth", "the width to fit is " + Number(framing.sceneWidth) + ", not above 0");
  if (framing.focusDistance < 0.0f)
    at.Fail("focusDistance",
            "the focus distance is " + Number(framing.focusDistance) + ", below 0");
  // For a sceneWidth of 10 the limit is 40: a minHalfHeight of 40 passes and 41 is refused.
  const float most = kMaxHalfHeightPerWidth * framing.sceneWidth;
  if (framing.minHalfHeight < 0.0f || framing.minHalfHeight > most)
    at.Fail("minHalfHeight", "the least half height is " + Number(framing.minHalfHeight) +
                                 ": it must be from 0 to " + Number(most) + " (" +
                                 Number(kMaxHalfHeightPerWidth) + " times sceneWidth)");
}

// The tests are independent, not alternatives: an object with several of these components goes
// through each matching check. An icon listed by a buy button is checked there and again when its
// own object comes up, which is harmless because the checks change nothing.
void CheckObject(const std::string& file, const engine::GameObject& object) {
  const std::string path = engine::ObjectPath(object);
  if (const auto* c = object.GetComponent<RightButton>())
    CheckBuyButton({file, path, "RightButton"}, *c);
  if (const auto* c = object.GetComponent<SlotManager>())
    CheckIcon({file, path, "SlotManager"}, *c);
  if (const auto* c = object.GetComponent<SaveAndLoad>())
    CheckRoster({file, path, "SaveAndLoad"}, *c);
  if (const auto* c = object.GetComponent<BuySlot>()) CheckUnlockSlot({file, path, "BuySlot"}, *c);
  if (const auto* c = object.GetComponent<Tutorial>()) CheckTutorial({file, path, "Tutorial"}, *c);
  if (const auto* c = object.GetComponent<CamController>())
    CheckViews({file, path, "CamController"}, *c);
  if (const auto* c = object.GetComponent<PCam>()) CheckFraming({file, path, "PCam"}, *c);
}

}  // namespace

// Scene order decides which of several faults is reported. Templates are skipped as objects of
// their own, but a staff template is still examined through the chefPrefab or referanceObje field
// that refers to it.
void CheckComponentFields(const engine::Scene& scene, const std::string& file) {
  for (const auto& object : scene.objects())
    if (!object->isTemplate()) CheckObject(file, *object);
}

}  // namespace game
