#include "kitchen/cook_states.h"

#include "agents/animation_controller.h"
#include "agents/food.h"
#include "core/scene/scene.h"
#include "kitchen/bench_controller.h"
#include "service/service_counts.h"

namespace game {

void CookState::SetPose(AI& owner, bool on) {
  BenchController* bench = _benchController.Get();
  AnimationController* animation = owner.animationController.Get();
  if (!bench || !animation) return;
  if (const FoodKind* food = FoodOfTag(bench->gameObject().tag()))
    animation->SetCookingPose(food->food, on);
}

void CookState::EnterState(AI& _owner) {
  // The agent keeps its bench as a Bench; the kitchen's benches are BenchControllers.
  _benchController = dynamic_cast<BenchController*>(_owner.bench.Get());
  _cookTimer = _owner.cookTime;
  SetPose(_owner, true);
}

void CookState::UpdateState(AI& _owner) {
  // The timer is tested before it is lowered: the cooking ends on the first frame after it ran
  // out, and at once for a cook time of 0 or less.
  if (_cookTimer <= 0.0f) {
    if (_owner.myBuild)
      if (BenchController* bench = _benchController.Get()) bench->worker = nullptr;
    _owner.OrderIsDone();
    return;
  }
  _cookTimer -= engine::Time::deltaTime();
}

void CookState::ExitState(AI& _owner) {
  SetPose(_owner, false);
  if (_owner.Orders.empty()) return;
  if (engine::GameObject* held = _owner.food.Get()) held->SetActive(true);
  if (AnimationController* animation = _owner.animationController.Get())
    animation->SetWalkWithPlate(true);
}

void DropTheFood::EnterState(AI& _owner) {
  if (engine::GameObject* held = _owner.food.Get()) held->SetActive(false);
  _owner.DropTheFood();
  if (_owner.isChef) ++_owner.scene().System<ServiceCounts>().foodsCooked;
  if (AnimationController* animation = _owner.animationController.Get())
    animation->SetWalkWithPlate(false);
}

void DropTheFood::UpdateState(AI& _owner) { _owner.OrderIsDone(); }

void DropTheFood::ExitState(AI&) {}

}  // namespace game
