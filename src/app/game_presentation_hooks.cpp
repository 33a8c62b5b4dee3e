/*
 * Answers the window layer's questions about the running game: wallet, payment point, gems in
 * flight, staff, merges, goals and unlocked things. InstallGamePresentationHooks stores these
 * functions in the shared PresentationHooks, so that layer can call them without knowing the
 * game's types. They keep no state between calls and read the scene they are handed; counts are
 * totals as of now, so a caller that wants events must compare two calls.
 */
#include "app/game_presentation_hooks.h"

#include <set>
#include <string>

#include "agents/ai.h"
#include "app/window/presentation_hooks.h"
#include "board/slot_manager.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "economy/buy_slot.h"
#include "economy/game_data.h"
#include "kitchen/chef_controller.h"
#include "kitchen/drag_manager.h"
#include "onboarding/next_goal.h"
#include "service/table_manager.h"

namespace app {
namespace {

// The generation fills the upper 32 bits and the index the lower, so a slot index seen again with
// a new generation gives a new id. Generation 2 with index 5 gives 2 * 4294967296 + 5 =
// 8589934597. The cast comes before the shift to make room for the upper half.
std::uint64_t IdOf(const engine::GameObject& object) {
  return (static_cast<std::uint64_t>(object.SlotGeneration()) << 32) | object.SlotIndex();
}

std::optional<WalletView> Wallet(const engine::Scene& scene) {
  const game::GameData* wallet = game::GameData::instance.Get();
  // The instance is global, so it may belong to a scene other than the one asked about; that
  // counts as no wallet.
  if (!wallet || &wallet->scene() != &scene) return std::nullopt;
  return WalletView{wallet->totalMoney, wallet->totalGem, wallet->moneyText.Get()};
}

std::optional<glm::vec3> PaymentPoint(const engine::Scene& scene) {
  const game::TableManager* manager = game::TableManager::Instance();
  if (!manager || &manager->scene() != &scene) return std::nullopt;
  const engine::Transform* point = manager->paymentPoint.Get();
  if (!point) return std::nullopt;
  return point->position();
}

// Gems are copies of the agents' gem template, alive for their flight only.
void FlyingGems(const engine::Scene& scene, std::vector<FlyingGem>& out) {
  // A set, because many agents may share one template: a template "Gem" is looked for once, as
  // "Gem(Clone)".
  std::set<std::string> names;
  for (const game::AI* agent : scene.FindObjectsOfType<game::AI>())
    if (const engine::GameObject* gem = agent->GemPrefab.Get())
      names.insert(gem->name() + "(Clone)");
  if (names.empty()) return;
  for (const auto& object : scene.objects()) {
    if (object->isTemplate() || !object->activeInHierarchy() || !names.contains(object->name()))
      continue;
    out.push_back({IdOf(*object), object->transform().position()});
  }
}

int StaffHeld(const engine::Scene& scene) {
  int held = 0;
  for (const game::DragManager* drag : scene.FindObjectsOfType<game::DragManager>())
    if (drag->isSellected) ++held;
  return held;
}

int Merges(const engine::Scene& scene) {
  int merges = 0;
  // Walks all objects without asking whether they are active, so icons on a hidden board keep
  // their share of the total.
  for (const auto& object : scene.objects())
    if (const auto* icon =
            object->isTemplate() ? nullptr : object->GetComponent<game::SlotManager>())
      merges += icon->merges;
  return merges;
}

int GoalsReached(const engine::Scene& scene) {
  int reached = 0;
  for (const game::NextGoal* goal : scene.FindObjectsOfType<game::NextGoal>())
    reached += goal->reached;
  return reached;
}

// A bought slot's object is hidden for good, so the slots are found among all objects.
void Unlocked(const engine::Scene& scene, std::vector<WorldThing>& out) {
  for (const auto& object : scene.objects()) {
    const auto* slot = object->isTemplate() ? nullptr : object->GetComponent<game::BuySlot>();
    if (!slot || !slot->Bought()) continue;
    // The id is the slot's but the position is that of the object it unlocked; the level is 0, as
    // a slot has none.
    if (const engine::GameObject* unlocked = slot->obje.Get())
      out.push_back({IdOf(*object), unlocked->transform().position(), 0});
  }
}

void Staff(const engine::Scene& scene, std::vector<WorldThing>& out) {
  for (const game::ChefController* member : scene.FindObjectsOfType<game::ChefController>()) {
    const game::DragManager* drag = member->_dragManager.Get();
    // Members not yet in use or now being dragged are left out, so a carried one drops off the
    // list until it is put down.
    if (!drag || !drag->used || drag->drag) continue;
    out.push_back({IdOf(member->gameObject()), member->transform().position(), member->level});
  }
}

}  // namespace

void InstallGamePresentationHooks() {
  PresentationHooks& hooks = Presentation();
  hooks.wallet = Wallet;
  hooks.paymentPoint = PaymentPoint;
  hooks.flyingGems = FlyingGems;
  hooks.staffHeld = StaffHeld;
  hooks.merges = Merges;
  hooks.goalsReached = GoalsReached;
  hooks.unlocked = Unlocked;
  hooks.staff = Staff;
}

}  // namespace app
