/*
 * Runs a countdown in Update and has GetCustomer try to bring in one customer each time it has run
 * out. GetCustomer first checks everything that can fail without side effects, then takes a table,
 * then creates the agent and queues its six orders in the order of the visit.
 */
#include "service/crowded_manager.h"

#include <memory>

#include "agents/ai.h"
#include "agents/go_samewhere_state.h"
#include "agents/table_controller.h"
#include "core/scene/fields.h"
#include "core/scene/scene.h"
#include "service/customer_states.h"
#include "service/service_counts.h"
#include "service/table_manager.h"

namespace game {

namespace {

glm::vec3 PositionOf(const engine::Ref<engine::Transform>& t) {
  engine::Transform* transform = t.Get();
  return transform ? transform->position() : glm::vec3(0.0f);
}

bool AnythingToOrder(const TableManager& manager) {
  for (const auto& entry : manager.foodTagList)
    if (TableManager::Orderable(entry)) return true;
  return false;
}

}  // namespace

void CrowdedManager::Update() {
  // The frame that takes the timer to zero or below still returns; the attempt comes in the next
  // one.
  if (custTime > 0.0f) {
    custTime -= engine::Time::deltaTime();
    return;
  }
  // Restarted before the attempt, so a failed attempt also waits a full period.
  custTime = customerTime;
  GetCustomer();
}

AI* CrowdedManager::GetCustomer() {
  TableManager* manager = TableManager::Instance();
  if (!manager || manager->tables.empty()) return nullptr;
  // A customer with nothing to order would hold its table for ever.
  if (!AnythingToOrder(*manager) || customerPrefab.empty()) return nullptr;

  const int pick = scene().random().Range(0, static_cast<int>(customerPrefab.size()));
  const engine::GameObject* prefab = customerPrefab[static_cast<std::size_t>(pick)].Get();
  if (!prefab || !prefab->GetComponent<AI>()) return nullptr;
  // Taken only after the prefab has passed, since GetTable removes the table from the free list
  // and an early return after it would lose the table.
  TableController* table = manager->GetTable();
  // Null is possible although the list was not empty: the entry drawn may no longer lead to a
  // table.
  if (!table) return nullptr;
  engine::GameObject& copy =
      scene().Instantiate(*prefab, PositionOf(spawnPos), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  AI* customer = copy.GetComponent<AI>();
  customer->myTable = table;
  const glm::vec3 exit = PositionOf(exitPosition);
  customer->AddOrder(std::make_shared<GoSamewhereState>(), table->transform().position());
  customer->AddOrder(std::make_shared<MealOrderState>(), glm::vec3(0.0f));
  customer->AddOrder(std::make_shared<EatState>(), glm::vec3(0.0f));
  customer->AddOrder(std::make_shared<PayState>(), glm::vec3(0.0f));
  customer->AddOrder(std::make_shared<GoSamewhereState>(), exit);
  customer->AddOrder(std::make_shared<CustomerExitState>(), exit);
  ++scene().System<ServiceCounts>().customersArrived;
  return customer;
}

void CrowdedManager::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("customerTime", customerTime);
  v.Field("customerPrefab", customerPrefab);
  v.Field("spawnPos", spawnPos);
  v.Field("exitPosition", exitPosition);
}

}  // namespace game
