#include "service/waiter_states.h"

#include <algorithm>
#include <memory>

#include "agents/animation_controller.h"
#include "agents/food.h"
#include "agents/table_controller.h"
#include "core/scene/scene.h"
#include "economy/money_controlller.h"
#include "service/payment.h"
#include "service/service_counts.h"
#include "service/table_manager.h"

namespace game {

namespace {

using engine::Show;

void Carry(AI& waiter, bool carrying) {
  if (AnimationController* animation = waiter.animationController.Get())
    animation->SetWalkWithPlate(carrying);
}

// The prop in the waiter's hands for a food tag, or none for another tag.
engine::GameObject* PropFor(const AI& waiter, const engine::GameObject& item) {
  const AnimationController* animation = waiter.animationController.Get();
  const FoodKind* food = FoodOfTag(item.tag());
  if (!animation || !food) return nullptr;
  return (animation->*food->heldFood).Get();
}

}  // namespace

// ---- meal: counter to table --------------------------------------------------------------------

void TakePlateState::EnterState(AI&) {}

void TakePlateState::UpdateState(AI& _owner) {
  TableManager* manager = DispatcherOf(_owner);
  engine::GameObject* item = manager ? manager->GetFoodOnList(_owner.foodTag) : nullptr;
  if (item) {
    if (engine::GameObject* prop = PropFor(_owner, *item)) {
      prop->SetActive(true);
      _owner.food = prop;
    }
    _owner.DestroyIt(item);
    _owner.plateRady = true;
    _owner.OrderIsDone();
    return;
  }
  // Still holding the plate of an interrupted job: serve that one rather than wait.
  if (_owner.plateRady) {
    _owner.OrderIsDone();
    return;
  }
  if (manager && !manager->CanServe(_owner.foodTag)) GiveTheJobBack(_owner, *manager);
}

void TakePlateState::GiveTheJobBack(AI& _owner, TableManager& manager) {
  if (_owner.mealList && _owner.mealList->ai)
    manager.meals.insert(manager.meals.begin(), _owner.mealList);
  // A job of its own from now on: the one handed back is the dispatcher's again.
  _owner.mealList = std::make_shared<MealList>();
  _owner.customerIA = nullptr;
  _owner.myTable = nullptr;
  // The walk to the table and the serving go; the walk back and the return to the free list stay.
  auto& orders = _owner.Orders;
  const auto drop =
      std::find_if(orders.begin(), orders.end(), [](const std::shared_ptr<OrderList>& order) {
        return order && dynamic_cast<DropPlateState*>(order->task.get());
      });
  if (drop != orders.end()) orders.erase(orders.begin(), drop + 1);
  gaveBack_ = true;
  _owner.OrderIsDone();
}

void TakePlateState::ExitState(AI& _owner) {
  if (_owner.plateTablePointData) _owner.plateTablePointData->used = false;
  if (!gaveBack_) Carry(_owner, true);
}

void DropPlateState::EnterState(AI& _owner) {
  Show(_owner.food, false);
  AI* customer = _owner.customerIA.Get();
  TableController* table = _owner.myTable.Get();
  engine::GameObject* plate = nullptr;
  if (table) {
    const engine::Transform* spot = table->indicators.platerPoint.Get();
    plate = _owner.DropTheFoodForTable(spot ? spot->position() : table->transform().position());
    table->indicators.food = plate;
  }
  if (customer) customer->food = plate;
  _owner.plateRady = false;
  if (customer) {
    customer->foodOnTheTable = true;
    ++_owner.scene().System<ServiceCounts>().customersServed;
  }
  _owner.customerIA = nullptr;
  if (_owner.mealList) _owner.mealList->ai = nullptr;
  Carry(_owner, false);
}

void DropPlateState::UpdateState(AI& _owner) {
  if (!_owner.plateRady) {
    _owner.activeOrder = nullptr;
    _owner.CheckStatus();
  }
}

void DropPlateState::ExitState(AI&) {}

// ---- payment: table to cashier -----------------------------------------------------------------

void GetPaidState::EnterState(AI& _owner) {
  if (AI* customer = _owner.customerIA.Get()) {
    customer->payed = true;
    ++_owner.scene().System<ServiceCounts>().customersPaid;
  }
  if (TableController* table = _owner.myTable.Get()) Show(table->indicators.moneys, false);
  if (AnimationController* animation = _owner.animationController.Get())
    Show(animation->money, true);
  Carry(_owner, true);
  if (MoneyControlller* coins = _owner._moneyControlller.Get()) coins->BackToNormal();
  _owner.MoveToGeme();
  ++_owner.scene().System<ServiceCounts>().gemsSent;
}

void GetPaidState::UpdateState(AI& _owner) { _owner.OrderIsDone(); }

void GetPaidState::ExitState(AI& _owner) { _owner.customerIA = nullptr; }

void LoadCoinsState::EnterState(AI& _owner) {
  maxTime = 1.5f;
  _owner.FlyTheCoins();
  CreditPayment(_owner);
  if (_owner.payList) _owner.payList->ai = nullptr;
}

void LoadCoinsState::UpdateState(AI& _owner) {
  if (maxTime > 0.0f) {
    maxTime -= engine::Time::deltaTime();
    return;
  }
  if (AnimationController* animation = _owner.animationController.Get())
    Show(animation->money, false);
  _owner.OrderIsDone();
}

void LoadCoinsState::ExitState(AI& _owner) {
  if (AnimationController* animation = _owner.animationController.Get())
    Show(animation->money, false);
  Carry(_owner, false);
}

// ---- cleaning ----------------------------------------------------------------------------------

namespace {

bool RecordNames(const Cleaned* record, const TableController& table) {
  return record && record->table.Get() == &table.gameObject();
}

}  // namespace

void CleanState::EnterState(AI&) {}

void CleanState::UpdateState(AI& _owner) {
  if (timerMax > 0.0f) {
    timerMax -= engine::Time::deltaTime();
    return;
  }
  _owner.OrderIsDone();
}

void CleanState::ExitState(AI& _owner) {
  // A waiter taken off the job leaves the table as it is: the cleaning job has been handed back
  // (its record no longer names the table) and the waiter that takes it frees the table. Freeing
  // it here as well would put the table on the free list twice. A waiter held longer than the
  // cleaning time has run its timer out, so the record decides, not the timer alone.
  if (timerMax > 0.0f) return;
  TableController* table = _owner.myTable.Get();
  if (table && !RecordNames(_owner.cleaned.get(), *table)) table = nullptr;
  if (table) {
    _owner.DestroyIt(table->indicators.food.Get());
    if (TableManager* manager = DispatcherOf(_owner)) manager->SetTable(*table);
    ++_owner.scene().System<ServiceCounts>().tablesCleaned;
  }
  if (_owner.cleaned) _owner.cleaned->table = nullptr;
  _owner.myTable = nullptr;
}

// ---- the end of every job
// ------------------------------------------------------------------------

void WaiterCompletedAllOrder::EnterState(AI& _owner) {
  if (!_owner.activeOrder) return;
  if (TableManager* manager = DispatcherOf(_owner)) manager->waiter.push_back(&_owner);
}

void WaiterCompletedAllOrder::UpdateState(AI& _owner) { _owner.OrderIsDone(); }

void WaiterCompletedAllOrder::ExitState(AI&) {}

}  // namespace game
