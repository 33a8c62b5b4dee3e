#include "service/customer_states.h"

#include <algorithm>
#include <vector>

#include "agents/animation_controller.h"
#include "agents/food.h"
#include "agents/table_controller.h"
#include "core/scene/fields.h"
#include "core/scene/random.h"
#include "core/scene/scene.h"
#include "service/service_counts.h"
#include "service/table_manager.h"

namespace game {

namespace {

using engine::Show;

// Where waiters serve the customer's table, read now.
glm::vec3 ServiceSpot(const AI& customer) {
  // Falls back from the table's directionPos to the table itself and then to the customer, so a
  // job gets a usable position even when a link is missing.
  const TableController* table = customer.myTable.Get();
  const engine::Transform* spot = table ? table->indicators.directionPos.Get() : nullptr;
  if (spot) return spot->position();
  return table ? table->transform().position() : customer.transform().position();
}

// The orderable entry at index, or nullptr when index is outside the list or its object is gone.
engine::GameObject* OrderableEntry(const TableManager& manager, int index) {
  if (index < 0 || index >= static_cast<int>(manager.foodTagList.size())) return nullptr;
  return manager.foodTagList[static_cast<std::size_t>(index)].Get();
}

// The indexes of the menu's entries that can be ordered now, in the menu's order.
std::vector<int> OrderableIndexes(const TableManager& manager) {
  std::vector<int> indexes;
  for (std::size_t i = 0; i < manager.foodTagList.size(); ++i)
    if (TableManager::Orderable(manager.foodTagList[i])) indexes.push_back(static_cast<int>(i));
  return indexes;
}

}  // namespace

void MealOrderState::EnterState(AI& _owner) {
  ai = &_owner;
  orderTimer = 1.0f;
  ordered = -1;
  TableManager* manager = DispatcherOf(_owner);
  // A food's chance is its share of the benches whose station has a chef.
  const std::vector<int> orderable = manager ? OrderableIndexes(*manager) : std::vector<int>{};
  if (!orderable.empty())
    ordered = orderable[static_cast<std::size_t>(
        _owner.scene().random().Range(0, static_cast<int>(orderable.size())))];
  if (ordered < 0) return;  // nothing to order: the customer leaves on its first update

  Show(_owner.orderCanvas, true);
  if (const FoodKind* food = FoodOfTag(OrderableEntry(*manager, ordered)->tag()))
    Show(_owner.*food->orderIcon, true);
  _owner.SellectAFood(ordered);
  if (AnimationController* animation = _owner.animationController.Get())
    animation->SetSitDown(true);
}

void MealOrderState::UpdateState(AI& _owner) {
  if (ordered < 0) {
    // Nobody would ever bring a meal: give the table back and skip eating and paying.
    if (TableManager* manager = DispatcherOf(_owner))
      if (TableController* table = _owner.myTable.Get()) manager->SetTable(*table);
    // Cleared once the table is back on the free list, because another customer may be given it
    // while this one is still walking out.
    _owner.myTable = nullptr;
    // Orders are matched by the type of their task, so the walk to the exit and CustomerExitState
    // stay queued and still take the customer out.
    std::erase_if(_owner.Orders, [](const std::shared_ptr<OrderList>& order) {
      return order && (dynamic_cast<EatState*>(order->task.get()) ||
                       dynamic_cast<PayState*>(order->task.get()));
    });
    ++_owner.scene().System<ServiceCounts>().customersTurnedAway;
    _owner.OrderIsDone();
    return;
  }
  if (_owner.foodOnTheTable) _owner.OrderIsDone();
}

void MealOrderState::ExitState(AI& _owner) {
  Show(_owner.orderCanvas, false);
  // Hides the icons of all foods, not just the ordered one, so it needs no valid index and also
  // works when ordered is -1.
  for (const FoodKind& food : Foods()) Show(_owner.*food.orderIcon, false);
}

void EatState::EnterState(AI& _owner) {
  _ia = &_owner;
  // Counts down a copy, so the agent's eatingTime keeps its full value.
  _eatingTime = _owner.eatingTime;
  if (AnimationController* animation = _owner.animationController.Get()) animation->SetEat(true);
}

void EatState::UpdateState(AI& _owner) {
  // With 1 second to eat and frames of 0.25, four updates bring the timer to 0 and the fifth ends
  // the meal.
  if (_eatingTime > 0.0f) {
    _eatingTime -= engine::Time::deltaTime();
    return;
  }
  AI* customer = _ia ? _ia.Get() : &_owner;
  customer->OrderIsDone();
  // The plate stays on the table until it is cleaned; only the food on it goes.
  if (engine::GameObject* plate = customer->food.Get())
    if (plate->transform().childCount() > 0)
      plate->transform().GetChild(0)->gameObject().SetActive(false);
}

void EatState::ExitState(AI& _owner) {
  if (AnimationController* animation = _owner.animationController.Get()) animation->SetEat(false);
}

void PayState::EnterState(AI& _owner) {
  // The job carries the customer itself, since GetPaidState sets payed on it, which is what
  // UpdateState waits for.
  if (TableManager* manager = DispatcherOf(_owner))
    manager->AddPaylistPosition(ServiceSpot(_owner), _owner);
  if (TableController* table = _owner.myTable.Get()) Show(table->indicators.moneys, true);
}

void PayState::UpdateState(AI& _owner) {
  if (_owner.payed) _owner.OrderIsDone();
}

void PayState::ExitState(AI& _owner) {
  TableManager* manager = DispatcherOf(_owner);
  TableController* table = _owner.myTable.Get();
  // The job names the table and not the customer, who may be gone by the time a waiter comes. The
  // table becomes free only when CleanState calls SetTable.
  if (manager && table) manager->AddCleanList(ServiceSpot(_owner), &table->gameObject());
}

void CustomerExitState::EnterState(AI&) {}

void CustomerExitState::UpdateState(AI& _owner) { _owner.OrderIsDone(); }

void CustomerExitState::ExitState(AI& _owner) {
  // Customers turned away also pass through here, so one served and one turned away give a
  // customersGone of 2.
  ++_owner.scene().System<ServiceCounts>().customersGone;
  _owner.DestroyMe();
}

void Customer::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("worker", worker);
  v.Field("meal", meal);
  v.Field("pay", pay);
}

}  // namespace game
