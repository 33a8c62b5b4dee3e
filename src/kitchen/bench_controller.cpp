#include "kitchen/bench_controller.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "agents/ai.h"
#include "agents/go_samewhere_state.h"
#include "agents/idle_state.h"
#include "agents/point_pool.h"
#include "core/scene/fields.h"
#include "kitchen/build_controller.h"
#include "kitchen/cook_states.h"
#include "service/table_manager.h"

namespace game {

namespace {

glm::vec3 PositionOf(const engine::Ref<engine::Transform>& t) {
  engine::Transform* transform = t.Get();
  return transform ? transform->position() : glm::vec3(0.0f);
}

}  // namespace

// Each food on the menu may fill its share of the counter's slots (at least one) with ready
// items. A cap on the whole counter would stall: with the counter full of foods nobody ordered,
// the food that waiters wait for could never be cooked.
bool BenchController::CounterHasRoom(const AI& chef) {
  const GetPointController* counter = chef.dropFoodPoint.Get();
  TableManager* manager = TableManager::Instance();
  if (!counter || !manager) return true;  // nothing to count; the drop reports a missing counter
  const Full now{manager, counter, counter->points.size(), manager->counterState()};
  if (full_ && *full_ == now) return false;
  const std::size_t foods = std::max<std::size_t>(1, manager->MenuFoodCount());
  const std::size_t share = std::max<std::size_t>(1, now.slots / foods);
  if (manager->ReadyCount(gameObject().tag()) < share) {
    full_.reset();
    return true;
  }
  full_ = now;
  return false;
}

void BenchController::OnEnable() {
  if (TableManager* manager = TableManager::Instance()) manager->foodTagList.push_back(referance);
}

void BenchController::Update() {
  ShowOnMenu();
  if (!worker) SetStaff();
}

// A station with no chef offers nothing: its food would be ordered and never cooked, and the
// order would wait for ever. Its menu entry shows while the station has staff.
void BenchController::ShowOnMenu() {
  engine::GameObject* menu = referance.Get();
  const BuildController* station = _buildController.Get();
  if (!menu || !station) return;
  const bool staffed = station->Staffed();
  if (menu->activeSelf() != staffed) menu->SetActive(staffed);
}

bool BenchController::WaitsForCounter() const {
  const BuildController* station = _buildController.Get();
  return !worker && full_ && station && !station->myStaff.empty();
}

void BenchController::SetStaff() {
  BuildController* station = _buildController.Get();
  if (!station || station->myStaff.empty()) return;
  auto& staff = station->myStaff;
  // The list shrinks when a chef is taken, so its length is read at every step.
  for (std::size_t i = 0; i < staff.size(); ++i) {
    AI* chef = staff[i].Get();
    if (!chef || !chef->activeOrder) continue;
    if (worker) return;
    // The idle marker is what an idle chef holds; the cast covers any other idle state.
    if (chef->activeOrder != IdleState::Instance() &&
        !dynamic_cast<IdleState*>(chef->activeOrder.get()))
      continue;
    // Food that nobody takes would pile up on the counter for as long as the game runs: the
    // bench waits while its food has filled its share of the counter.
    if (!CounterHasRoom(*chef)) return;

    worker = chef;
    chef->bench = this;
    chef->AddOrder(std::make_shared<GoSamewhereState>(), transform().position(), lookAt.Get());
    chef->AddOrder(std::make_shared<CookState>(), glm::vec3(0.0f));
    chef->AddOrder(std::make_shared<GoSamewhereState>(), PositionOf(tablePosition));
    chef->AddOrder(std::make_shared<DropTheFood>(), PositionOf(dropPosition));
    chef->AddOrder(std::make_shared<GoSamewhereState>(), PositionOf(areaPosition));
    station->RemoveStaff(*chef);
  }
}

void BenchController::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("Arrow", Arrow);
  v.Field("referance", referance);
  v.Field("worker", worker);
  v.Field("lookAt", lookAt);
  v.Field("prop", prop);
  v.Field("_buildController", _buildController);
  v.Field("tablePosition", tablePosition);
  v.Field("areaPosition", areaPosition);
  v.Field("dropPosition", dropPosition);
}

}  // namespace game
