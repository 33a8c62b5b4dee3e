/*
 * Sends a stack of coins to the cashier one by one and puts it back. Awake records the pose of
 * each entry of moneys, MoveTo hides a coin when its jump ends, and BackToNormal shows the coins
 * again at the recorded poses. A coin and its pose share an index, so moneys must keep its order
 * after Awake.
 */
#include "economy/money_controlller.h"

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/tween/tween.h"

namespace game {

void MoneyControlller::Awake() {
  positons.clear();
  rotations.clear();
  // An empty entry still pushes a zero pose, so index i means the same coin in the three lists.
  for (const auto& coin : moneys) {
    positons.push_back(coin ? coin->localPosition() : glm::vec3(0.0f));
    rotations.push_back(coin ? coin->localEulerAngles() : glm::vec3(0.0f));
  }
}

engine::Routine MoneyControlller::MoveTo() {
  for (std::size_t i = 0; i < moneys.size(); ++i) {
    if (engine::Transform* coin = moneys[i].Get()) {
      const glm::vec3 target = cashierPosition ? cashierPosition->position() : coin->position();
      engine::Ref<engine::GameObject> coinObject = &coin->gameObject();
      // Holds a Ref instead of the raw pointer, since the coin may be gone when its jump ends.
      engine::Tweens::Jump(*coin, target, h, numJumps, durationTime).OnComplete([coinObject] {
        if (engine::GameObject* c = coinObject.Get()) c->SetActive(false);
      });
    }
    // Runs for an empty entry too, so index 3 comes up about 0.6 s after index 0.
    co_await engine::WaitForSeconds{0.2f};
  }
}

void MoneyControlller::MoneyMoveWhitCurve() { StartRoutine(MoveTo()); }

void MoneyControlller::BackToNormal() {
  for (std::size_t i = 0; i < moneys.size(); ++i) {
    engine::Transform* coin = moneys[i].Get();
    if (!coin) continue;
    coin->gameObject().SetActive(true);
    if (i < positons.size()) coin->localPosition(positons[i]);
    if (i < rotations.size()) coin->localEulerAngles(rotations[i]);
  }
}

void MoneyControlller::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("moneys", moneys);
  v.Field("cashierPosition", cashierPosition);
  v.Field("h", h);
  v.Field("durationTime", durationTime);
  v.Field("numJumps", numJumps);
}

}  // namespace game
