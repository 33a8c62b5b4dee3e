/*
 * Keeps a station's idle list and passes lasting staff changes on to its roster. AddStaff and
 * RemoveStaff work on whichever list IdleList picks, while the two Delete methods each name their
 * own. A carry deletes with keepRecord and calls ForgetLevel when it ends, so the level stays in
 * the roster meanwhile. Awake finds the roster; without one the recording calls do nothing.
 */
#include "kitchen/build_controller.h"

#include <algorithm>

#include "agents/ai.h"
#include "agents/point_pool.h"
#include "core/content/content_error.h"
#include "core/scene/fields.h"
#include "core/scene/scene.h"
#include "kitchen/chef_controller.h"
#include "kitchen/staff_roster.h"
#include "service/table_manager.h"

namespace game {

namespace {

// Removes the first match and keeps the order of the rest, which decides the chef a free bench
// takes next.
bool Erase(std::vector<engine::Ref<AI>>& list, AI& t) {
  auto it = std::find(list.begin(), list.end(), engine::Ref<AI>(&t));
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// The agent keeps its staff control as a StaffMember; the kitchen's is a ChefController.
ChefController* ControllerOf(const AI& t) {
  // Null when the agent has no controller or one of another kind; the callers then leave the
  // roster alone.
  return dynamic_cast<ChefController*>(t.controller.Get());
}

}  // namespace

std::vector<engine::Ref<AI>>& BuildController::IdleList() {
  if (isWaiterBuild) {
    // The dispatcher may be asked for before this station's first frame (a restored waiter).
    TableManager* manager = _tableManager ? _tableManager.Get() : TableManager::Instance();
    if (manager) return manager->waiter;
  }
  return myStaff;
}

StaffRoster* BuildController::roster() const {
  return dynamic_cast<StaffRoster*>(_saveAndLoad.Get());
}

bool BuildController::Staffed() const {
  // A station that keeps no roster (a test's bare station) has no count to go by: it counts as
  // staffed, as every station did before stations told the menu.
  const StaffRoster* r = roster();
  return !r || r->StaffCount() > 0;
}

bool BuildController::Full() const {
  const StaffRoster* r = roster();
  // With 3 places, a roster of 2 has room and one of 3 is full. Testing places first also keeps a
  // negative number from turning into a huge size in the cast.
  return places > 0 && r && r->StaffCount() >= static_cast<std::size_t>(places);
}

void BuildController::AddStaff(AI& t, bool addSave) {
  auto& list = IdleList();
  const engine::Ref<AI> member = &t;
  // Without this return a repeated call with addSave would record the level twice, and Full would
  // count one chef as two.
  if (std::find(list.begin(), list.end(), member) != list.end()) return;
  list.push_back(member);
  if (!addSave) return;
  if (StaffRoster* r = roster())
    if (ChefController* controller = ControllerOf(t)) r->AddStaff(*controller);
}

// A bench calls this when a chef starts its cooking cycle. The chef still belongs to the station,
// so its level stays recorded and Staffed and Full go on counting it.
void BuildController::RemoveStaff(AI& t) { Erase(IdleList(), t); }

void BuildController::ForgetLevel(AI& t) {
  if (StaffRoster* r = roster())
    if (ChefController* controller = ControllerOf(t)) r->RemoveStaff(*controller);
}

void BuildController::RecordLevel(AI& t) {
  if (StaffRoster* r = roster())
    if (ChefController* controller = ControllerOf(t)) r->AddStaff(*controller);
}

void BuildController::DeleteStaff(AI* t, bool keepRecord) {
  if (!t) return;
  // A chef at work is not on the list, so whether anything was erased does not matter: its level
  // is still taken out below.
  Erase(myStaff, *t);
  if (!keepRecord) ForgetLevel(*t);
}

void BuildController::DeleteWaiterStaff(AI* t, bool keepRecord) {
  if (!t) return;
  TableManager* manager = _tableManager ? _tableManager.Get() : TableManager::Instance();
  if (manager) Erase(manager->waiter, *t);
  if (!keepRecord) ForgetLevel(*t);
}

void BuildController::Awake() {
  _saveAndLoad = nullptr;
  for (const auto& component : gameObject().components()) {
    // The search is by cast, so any component type that is a StaffRoster will do; the first one
    // found is kept.
    if (dynamic_cast<StaffRoster*>(component.get())) {
      _saveAndLoad = component.get();
      break;
    }
  }
}

void BuildController::Start() { _tableManager = TableManager::Instance(); }

// The roster, the dispatcher and `refusing` are not visited: they are set while the scene runs.
void BuildController::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("isWaiterBuild", isWaiterBuild);
  v.Field("points", points);
  v.Field("arrow", arrow);
  v.Field("fullArrow", fullArrow);
  v.Field("places", places);
  v.Field("myStaff", myStaff);
}

void CheckStationPools(const engine::Scene& scene, const std::string& file) {
  for (const auto& object : scene.objects()) {
    const BuildController* station = object->GetComponent<BuildController>();
    if (!station) continue;
    const GetPointController* pool = station->points.Get();
    // Only the number of points is checked. An unset entry passes, and ChefController tests the
    // point itself before freeing it.
    if (pool && !pool->points.empty()) continue;
    throw engine::ContentError(
        {file, 0, 0, engine::ObjectPath(*object), "BuildController", "points"},
        pool ? "the station's pool of waiting points has no points"
             : "the station has no pool of waiting points");
  }
}

}  // namespace game
