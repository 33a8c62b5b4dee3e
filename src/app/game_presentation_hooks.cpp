/*
 * Lets the presentation layer read the game through callbacks that keep no state, so each call
 * sees the scene as it is then. The wallet and payment point come from single instances and count
 * only if they belong to the scene asked about; gems and held staff are searched for in that
 * scene.
 */
#include "app/game_presentation_hooks.h"

#include <set>
#include <string>

#include "agents/ai.h"
#include "app/window/presentation_hooks.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "economy/game_data.h"
#include "kitchen/drag_manager.h"
#include "service/table_manager.h"

namespace app {
namespace {

std::optional<WalletView> Wallet(const engine::Scene& scene) {
  const game::GameData* wallet = game::GameData::instance.Get();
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
  // A template named Gem yields the name Gem(Clone). Agents may share a template, and the set
  // keeps each name once.
  std::set<std::string> names;
  for (const game::AI* agent : scene.FindObjectsOfType<game::AI>())
    if (const engine::GameObject* gem = agent->GemPrefab.Get()) names.insert(gem->name() + "(Clone)");
  if (names.empty()) return;
  for (const auto& object : scene.objects()) {
    if (object->isTemplate() || !object->activeInHierarchy() || !names.contains(object->name())) continue;
    // Generation in the high 32 bits, slot in the low: generation 2 in slot 7 gives 2 * 2^32 + 7,
    // so gems that used one slot in different generations stay apart.
    const std::uint64_t id = (static_cast<std::uint64_t>(object->SlotGeneration()) << 32) | object->SlotIndex();
    out.push_back({id, object->transform().position()});
  }
}

int StaffHeld(const engine::Scene& scene) {
  int held = 0;
  for (const game::DragManager* drag : scene.FindObjectsOfType<game::DragManager>())
    if (drag->isSellected) ++held;
  return held;
}

}  // namespace

void InstallGamePresentationHooks() {
  PresentationHooks& hooks = Presentation();
  hooks.wallet = Wallet;
  hooks.paymentPoint = PaymentPoint;
  hooks.flyingGems = FlyingGems;
  hooks.staffHeld = StaffHeld;
}

}  // namespace app
