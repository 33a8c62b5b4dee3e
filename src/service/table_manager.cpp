/*
 * Hands queued jobs to free waiters and keeps the lists that customers and waiters work from. Jobs
 * enter through SetMeal, AddPaylistPosition and AddCleanList. Update takes one out, stores it in
 * the waiter's record of that kind, blanks the records of the other two kinds and queues the walks
 * and tasks. ReOrder then takes the waiter off the free list, and it must be listed there again
 * before it can get another job. ReadyCount and MenuFoodCount answer from caches that hold as long
 * as counterState compares equal.
 */
#include "service/table_manager.h"

#include <algorithm>

#include "agents/ai.h"
#include "agents/food_controller.h"
#include "agents/go_samewhere_state.h"
#include "agents/shared_fields.h"
#include "agents/table_controller.h"
#include "core/scene/fields.h"
#include "core/scene/random.h"
#include "core/scene/scene.h"
#include "service/waiter_states.h"

namespace game {

namespace {

glm::vec3 PositionOf(const engine::Ref<engine::Transform>& t) {
  return t ? t->position() : glm::vec3(0.0f);
}

// Erases the first match only, and does nothing when there is none.
template <class List, class Item>
void RemoveFirst(List& list, const Item& item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

void TableManager::Update() {
  if (waiter.empty()) return;
  AI* w = waiter[0].Get();
  if (!w) {
    // A waiter destroyed while free has no work to take; forget it.
    waiter.erase(waiter.begin());
    // Jobs wait for the next frame, when the following waiter has moved to the front.
    return;
  }
  const glm::vec3 waitPoint = PositionOf(waiterWaitPoint);

  if (!cleanList.empty()) {
    // Copying the shared_ptr keeps the record alive after it is erased from the queue; the waiter
    // goes on holding it.
    std::shared_ptr<Cleaned> job = cleanList[0];
    w->cleaned = job;
    // The other kinds are blanked inside the records the waiter already holds, so payList and
    // mealList must point to a record even before its first job.
    w->payList->ai = nullptr;
    w->mealList->ai = nullptr;
    w->AddOrder(std::make_shared<GoSamewhereState>(), job->direction);
    w->AddOrder(std::make_shared<CleanState>(), glm::vec3(0.0f));
    w->AddOrder(std::make_shared<GoSamewhereState>(), waitPoint);
    w->AddOrder(std::make_shared<WaiterCompletedAllOrder>(), glm::vec3(0.0f));
    w->myTable = job->table ? job->table->GetComponent<TableController>() : nullptr;
    w->customerIA = job->ai;
    cleanList.erase(cleanList.begin());
  } else if (!payList.empty()) {
    std::shared_ptr<PayList> job = payList[0];
    w->cleaned->table = nullptr;
    w->payList = job;
    w->mealList->ai = nullptr;
    w->myTable = job->ai ? job->ai->myTable : nullptr;
    w->customerIA = job->ai;
    w->AddOrder(std::make_shared<GoSamewhereState>(), job->direction);
    w->AddOrder(std::make_shared<GetPaidState>(), job->direction);
    w->AddOrder(std::make_shared<GoSamewhereState>(), PositionOf(paymentPoint));
    w->AddOrder(std::make_shared<LoadCoinsState>(), glm::vec3(0.0f));
    w->AddOrder(std::make_shared<GoSamewhereState>(), waitPoint);
    w->AddOrder(std::make_shared<WaiterCompletedAllOrder>(), glm::vec3(0.0f));
    payList.erase(payList.begin());
  } else if (auto servable =
                 std::find_if(meals.begin(), meals.end(),
                              [this](const auto& meal) { return CanServe(meal->meal); });
             servable != meals.end()) {
    // The first job that can be served, not simply the first: if CanServe is false for the oldest
    // of two meals and true for the second, the second is taken and the oldest keeps its place at
    // the head.
    std::shared_ptr<MealList> job = *servable;
    TableController* table = job->ai ? job->ai->myTable.Get() : nullptr;
    w->myTable = table;
    w->cleaned->table = nullptr;
    w->payList->ai = nullptr;
    w->mealList = job;
    w->customerIA = job->ai;
    w->AddOrder(std::make_shared<GoSamewhereState>(), w->PlateTablePosition());
    w->AddOrder(std::make_shared<TakePlateState>(), job->direction);
    // Without a table to walk to, the waiter goes to the position given with the order.
    w->AddOrder(std::make_shared<GoSamewhereState>(),
                table ? PositionOf(table->indicators.directionPos) : job->direction);
    w->AddOrder(std::make_shared<DropPlateState>(), job->direction);
    w->AddOrder(std::make_shared<GoSamewhereState>(), waitPoint);
    w->AddOrder(std::make_shared<WaiterCompletedAllOrder>(), glm::vec3(0.0f));
    w->foodTag = job->meal;
    // The iterator was found before the orders were queued, so nothing in between may add to or
    // erase from meals.
    meals.erase(servable);
  } else {
    // Returning before ReOrder keeps the waiter free and first in line.
    return;
  }
  ReOrder(*w);
}

void TableManager::ReOrder(AI& _waiter) { RemoveFirst(waiter, engine::Ref<AI>(&_waiter)); }

TableController* TableManager::GetTable() {
  if (tables.empty()) return nullptr;
  const int index = scene().random().Range(0, static_cast<int>(tables.size()));
  TableController* table = tables[static_cast<std::size_t>(index)].Get();
  // The entry goes even when its reference gave null, so a dead one is drawn at most once.
  tables.erase(tables.begin() + index);
  return table;
}

// Duplicates are not filtered: a table must come back once per taking, or two customers could draw
// it.
void TableManager::SetTable(TableController& _table) { tables.push_back(&_table); }

void TableManager::SetMeal(const std::string& _mealTag, glm::vec3 _orderPosition, AI& _ai) {
  auto job = std::make_shared<MealList>();
  job->meal = _mealTag;
  job->direction = _orderPosition;
  job->ai = &_ai;
  meals.push_back(std::move(job));
}

void TableManager::AddPaylistPosition(glm::vec3 direction, AI& _ia) {
  auto job = std::make_shared<PayList>();
  job->direction = direction;
  job->ai = &_ia;
  payList.push_back(std::move(job));
}

void TableManager::AddCleanList(glm::vec3 direction, engine::GameObject* _table) {
  auto job = std::make_shared<Cleaned>();
  job->direction = direction;
  job->table = _table;
  cleanList.push_back(std::move(job));
}

bool TableManager::Orderable(const engine::Ref<engine::GameObject>& entry) {
  const engine::GameObject* object = entry.Get();
  return object && object->activeInHierarchy();
}

bool TableManager::CanServe(const std::string& tag) {
  bool onTheMenu = false;
  for (const auto& entry : foodTagList) {
    const engine::GameObject* object = entry.Get();
    if (!object || object->tag() != tag) continue;
    if (object->activeInHierarchy()) return true;
    onTheMenu = true;
  }
  // Reached when no entry with this tag is shown. A tag the menu does not list passes; a listed
  // but hidden one gives false with 0 items ready and true with 1.
  return !onTheMenu || ReadyCount(tag) > 0;
}

engine::GameObject* TableManager::GetFoodOnList(const std::string& foodTag) {
  // AddReadyFood appends, so the search from the front meets the oldest item first.
  for (auto it = foods.begin(); it != foods.end(); ++it) {
    engine::GameObject* item = it->Get();
    if (!item || item->tag() != foodTag) continue;
    if (auto* marker = item->GetComponent<FoodController>()) marker->FoodSlotFree();
    foods.erase(it);
    // The size alone would not show one item taken and another added: 5 foods stay 5, and the
    // cached counts by tag would be stale.
    ++foodsChanged_;
    return item;
  }
  return nullptr;
}

std::size_t TableManager::MenuFoodCount() {
  const CounterState state = counterState();
  if (menuCount_.valid && menuCount_.state == state) return menuCount_.foods;
  // Holds each tag once, so entries tagged a, a and b count as 2.
  std::vector<const std::string*> tags;
  for (const auto& entry : foodTagList) {
    const engine::GameObject* object = entry.Get();
    if (!object) continue;
    const std::string& tag = object->tag();
    if (std::none_of(tags.begin(), tags.end(), [&tag](const std::string* t) { return *t == tag; }))
      tags.push_back(&tag);
  }
  menuCount_ = {true, state, tags.size()};
  return menuCount_.foods;
}

std::size_t TableManager::ReadyCount(const std::string& tag) {
  ReadyCounts& kept = readyCounts_;
  const CounterState state = counterState();
  // A rebuild counts every tag in one pass, so asking for another tag in the same state only
  // searches byTag. Ready items a, b, a give a 2 and b 1.
  if (!kept.valid || !(kept.state == state)) {
    kept.valid = true;
    kept.state = state;
    kept.byTag.clear();
    for (const auto& entry : foods) {
      const engine::GameObject* item = entry.Get();
      if (!item) continue;
      auto it = std::find_if(kept.byTag.begin(), kept.byTag.end(),
                             [item](const auto& count) { return count.first == item->tag(); });
      if (it == kept.byTag.end())
        kept.byTag.emplace_back(item->tag(), 1);
      else
        ++it->second;
    }
  }
  for (const auto& [t, count] : kept.byTag)
    if (t == tag) return count;
  // A tag with nothing ready has no entry in byTag.
  return 0;
}

TableManager* DispatcherOf(const AI& agent) {
  // The agent keeps the dispatcher as a Dispatcher; TableManager is the only kind there is.
  if (Dispatcher* own = agent._tableManager.Get()) return static_cast<TableManager*>(own);
  // Can be nullptr, so callers have to check the result.
  return TableManager::Instance();
}

void TableManager::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  // A list replaced by another of the same length would not show in the sizes that counterState
  // compares.
  ++foodsChanged_;  // the visitor may write the lists
  v.Field("tables", tables);
  v.Field("waiter", waiter);
  VisitSharedList(v, "meals", meals);
  VisitSharedList(v, "payList", payList);
  VisitSharedList(v, "cleanList", cleanList);
  v.Field("foods", foods);
  v.Field("foodTagList", foodTagList);
  v.Field("paymentPoint", paymentPoint);
  v.Field("tablePos", tablePos);
  v.Field("waiterWaitPoint", waiterWaitPoint);
}

}  // namespace game
