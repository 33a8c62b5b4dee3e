#include "kitchen/bench_controller.h"

#include <algorithm>
#include <array>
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

// Whether the counter can take more food of tag. Each food on the menu may fill its share of the
// counter's slots (at least one) with ready items. A cap on the whole counter would stall: with
// the counter full of foods nobody ordered, the food that waiters wait for could never be cooked.
bool CounterHasRoom(const AI& chef, const engine::GameObject& bench) {
  const GetPointController* counter = chef.dropFoodPoint.Get();
  const TableManager* manager = TableManager::Instance();
  if (!counter || !manager) return true;  // nothing to count; the drop reports a missing counter
  // The number of different foods on the menu; this runs every frame for every waiting bench,
  // so the tags are compared where they are, without copies.
  std::array<const std::string*, 8> menu{};
  std::size_t foods = 0;
  for (const auto& entry : manager->foodTagList) {
    const engine::GameObject* object = entry.Get();
    if (!object) continue;
    const std::string& tag = object->tag();
    const auto end = menu.begin() + static_cast<std::ptrdiff_t>(foods);
    if (std::none_of(menu.begin(), end, [&tag](const std::string* t) { return *t == tag; }) &&
        foods < menu.size())
      menu[foods++] = &tag;
  }
  foods = std::max<std::size_t>(1, foods);
  const std::size_t share = std::max<std::size_t>(1, counter->points.size() / foods);
  std::size_t ready = 0;
  for (const auto& item : manager->foods)
    if (item && item->CompareTag(bench.tag())) ++ready;
  return ready < share;
}

}  // namespace

void BenchController::OnEnable() {
  if (TableManager* manager = TableManager::Instance()) manager->foodTagList.push_back(referance);
}

void BenchController::Update() {
  if (!worker) SetStaff();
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
    if (!dynamic_cast<IdleState*>(chef->activeOrder.get())) continue;
    // Food that nobody takes would pile up on the counter for as long as the game runs: the
    // bench waits while its food has filled its share of the counter.
    if (!CounterHasRoom(*chef, gameObject())) return;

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
