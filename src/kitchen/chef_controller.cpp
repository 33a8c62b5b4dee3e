#include "kitchen/chef_controller.h"

#include <algorithm>

#include "agents/ai.h"
#include "agents/animation_controller.h"
#include "core/scene/fields.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "economy/ai_data.h"
#include "kitchen/bench_controller.h"
#include "kitchen/build_controller.h"
#include "kitchen/drag_manager.h"
#include "service/table_manager.h"

namespace game {

namespace {

const glm::vec3 kDown{0.0f, -1.0f, 0.0f};

using engine::Show;

// The fallback is the value in use, so a table that is too short changes nothing: with three
// entries, index 2 reads the last and index 3 returns the fallback. A negative index is not tested
// here; the caller clamps it.
float Entry(const std::vector<float>& table, int index, float fallback) {
  return index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)] : fallback;
}

}  // namespace

void ChefController::Awake() {
  _dragManager = gameObject().GetComponent<DragManager>();
  AI* ai = gameObject().GetComponent<AI>();
  // The agent may sit on a child object instead of this one.
  _ai = ai ? ai : gameObject().GetComponentInChildren<AI>(true);
  _agent = gameObject().GetComponent<engine::NavMeshAgent>();
}

void ChefController::Start() { SetValueForUpgrade(); }

void ChefController::SetValueForUpgrade() {
  const AI_Data* data = AI_Data::instance.Get();
  if (!data || (!Chef && !Whither)) return;
  // A negative level counts as 0, which also keeps the index valid for Entry.
  const int index = std::clamp(level, 0, AI_Data::kMaxLevel);
  if (engine::NavMeshAgent* agent = _agent.Get())
    agent->speed = Entry(data->walkSpeedData, index, agent->speed);
  if (!Chef) return;
  if (AI* ai = _ai.Get()) ai->cookTime = Entry(data->cookSpeedData, index, ai->cookTime);
}

void ChefController::Update() {
  const DragManager* handle = _dragManager.Get();
  if (handle && handle->drag) {
    ShowHighlight();
  } else {
    refusedBy_ = nullptr;
    if (lastArrow) {
      Show(lastArrow, false);
      lastArrow = nullptr;
    }
    SleepUntil(untilDrag_);  // no drag, no highlight shown: nothing to do until a drag
  }
}

BuildController* ChefController::StationBelow(float distance) {
  const engine::Ray ray{transform().position(), kDown};
  const auto hit =
      engine::Physics::Raycast(scene(), ray, distance, static_cast<std::uint32_t>(layerMask));
  if (!hit || !hit->gameObject) return nullptr;
  hitOut = *hit;
  // A station's drop pad (a collider of a child, away from the station) stands for the station:
  // the staff member lands on the station itself.
  BuildController* station = hit->gameObject->GetComponentInParent<BuildController>();
  if (station && &station->gameObject() != hit->gameObject)
    hitOut.point = station->transform().position();
  return station && Suits(*station) ? station : nullptr;
}

BuildController* ChefController::RefusedBy() const { return refusedBy_.Get(); }

bool ChefController::Refuses(const BuildController& station) const {
  return &station != carriedFrom.Get() && station.Full();
}

bool ChefController::Suits(const BuildController& station) const {
  return Chef ? !station.isWaiterBuild : station.isWaiterBuild;
}

void ChefController::ShowHighlight() {
  Show(lastArrow, false);
  BuildController* station = StationBelow(kHighlightRay);
  refusedBy_ = nullptr;
  if (station && Refuses(*station)) {
    // A full station is no drop area: let go there, the staff member goes back (a placed one)
    // or stays an icon (a new one); its own highlight says so beforehand.
    refusedBy_ = station;
    station->refusing = this;
    hitStation_ = nullptr;
    isArea = false;
    if (station->fullArrow) {
      lastArrow = station->fullArrow;
      Show(lastArrow, true);
    }
    return;
  }
  hitStation_ = station;
  isArea = station != nullptr;
  if (!station) return;  // the last highlight stays remembered, hidden
  lastArrow = station->arrow;
  Show(lastArrow, true);
}

bool ChefController::UnDrag() {
  AI* ai = _ai.Get();
  BuildController* station = hitStation_.Get();
  if (isArea && ai && station) {
    ai->myBuild = station;
    station->AddStaff(*ai, true);
    return true;
  }
  gameObject().SetActive(false);
  // One that was placed before still has work and a roster entry to give up. CleanOrderList must
  // come first, as it sets the carriedFrom that LeaveCarriedRoster reads. A member never released
  // has neither.
  if (const DragManager* handle = _dragManager.Get(); handle && handle->has) {
    CleanOrderList();
    LeaveCarriedRoster();
  }
  InvokeFunction([this] { scene().Destroy(gameObject()); }, kDiscardDelay);
  return false;
}

void ChefController::ReControl() {
  engine::Log::Info("re control");
  if (!ModelShown() || !Chef) return;
  AI* ai = _ai.Get();
  if (!ai) return;
  // Let go away from any station, it was put back where it was picked up, which may lie over
  // another station (a chef walking to the counter crosses the one in front): it rejoins its own.
  BuildController* station = isArea ? StationBelow(kReControlRay) : nullptr;
  if (!station) station = oldBuild.Get();
  if (!station) return;
  ai->myBuild = station;
  // Out of the roster that kept it through the carry and into the one of where it is let go
  // (the same one, as often as not), both written in the same frame.
  LeaveCarriedRoster();
  station->AddStaff(*ai, true);
}

void ChefController::LeaveCarriedRoster() {
  BuildController* station = carriedFrom.Get();
  AI* ai = _ai.Get();
  // Cleared at once, so a second call takes no further entry out of the roster.
  carriedFrom = nullptr;
  if (station && ai) station->ForgetLevel(*ai);
}

bool ChefController::ModelShown() const {
  const engine::Transform& root = transform();
  return root.childCount() > 0 && root.GetChild(0)->gameObject().activeSelf();
}

void ChefController::CleanOrderList() {
  AI* ai = _ai.Get();
  if (!ai) return;
  if (Chef) {
    CleanChef(*ai);
  } else if (Whither) {
    CleanWaiter(*ai);
  }
}

void ChefController::FreeIdlePoint(AI& ai) {
  const Station* station = ai.myBuild.Get();
  const GetPointController* pool = station ? station->points.Get() : nullptr;
  if (!pool || ai.myIdlePointId < 0 || ai.myIdlePointId >= static_cast<int>(pool->points.size()))
    return;
  if (const auto& point = pool->points[static_cast<std::size_t>(ai.myIdlePointId)])
    point->used = false;
}

void ChefController::CleanChef(AI& ai) {
  FreeIdlePoint(ai);
  auto* station = dynamic_cast<BuildController*>(ai.myBuild.Get());
  oldBuild = station;
  if (auto* bench = dynamic_cast<BenchController*>(ai.bench.Get());
      bench && bench->worker.Get() == &ai) {
    bench->worker = nullptr;
    Show(bench->prop, true);
  }
  if (AnimationController* animation = ai.animationController.Get()) animation->DeActiveAllProps();
  ai.activeOrder = nullptr;
  ai.Orders.clear();
  if (station) {
    station->DeleteStaff(&ai, /*keepRecord=*/true);
    carriedFrom = station;
  }
  ai.myBuild = nullptr;
}

void ChefController::CleanWaiter(AI& ai) {
  FreeIdlePoint(ai);
  Ramada();
  // Unlike a chef, a waiter keeps myBuild: the release uses it to put the waiter back into the
  // same station's roster.
  if (auto* station = dynamic_cast<BuildController*>(ai.myBuild.Get())) {
    station->DeleteWaiterStaff(&ai, /*keepRecord=*/true);
    carriedFrom = station;
  }
  ai.activeOrder = nullptr;
  ai.Orders.clear();
  AnimationController* animation = ai.animationController.Get();
  // The jobs and orders are already cleared here, so an agent without animations loses only the
  // visual reset.
  if (!animation) return;
  animation->SetWalkWithPlate(false);
  animation->SetWalk(false);
  for (const auto* held : {&animation->money, &animation->cips, &animation->Burger,
                           &animation->pizza, &animation->susi})
    Show(*held, false);
}

void ChefController::Ramada() {
  AI* ai = _ai.Get();
  if (!ai) return;
  ai->customerIA = nullptr;
  TableManager* manager = TableManager::Instance();
  // A customer that has its food, or has paid and is on its way out, waits for nothing more:
  // handing such a job back would serve or charge it twice.
  if (MealList* meal = ai->mealList.get(); meal && meal->ai) {
    AI* customer = meal->ai.Get();
    if (manager && !customer->foodOnTheTable)
      manager->SetMeal(meal->meal, meal->direction, *customer);
    meal->ai = nullptr;
  }
  if (PayList* pay = ai->payList.get(); pay && pay->ai) {
    AI* customer = pay->ai.Get();
    if (manager && !customer->payed) manager->AddPaylistPosition(pay->direction, *customer);
    pay->ai = nullptr;
  }
  if (Cleaned* clean = ai->cleaned.get(); clean && clean->table) {
    if (manager) manager->AddCleanList(clean->direction, clean->table.Get());
    clean->table = nullptr;
  }
}

// The agent, navigation and drag handle are not visited, because Awake looks them up again.
void ChefController::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("level", level);
  v.Field("layerMask", layerMask);
  v.Field("Chef", Chef);
  v.Field("Whither", Whither);
  v.Field("Customer", Customer);
  v.Field("cam", cam);
}

}  // namespace game
