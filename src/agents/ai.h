// The agent: the component every customer, waiter and chef carries.
//
// An agent runs a queue of orders (OrderList: a state object and a target) through its own
// state machine, oldest first. A state ends its order with OrderIsDone, and the next order is
// entered in the same frame; with nothing queued the agent turns idle (IdleState) and, if it
// belongs to a station, rejoins that station's idle list. An idle agent looks at its queue about
// every 0.2 s; between orders it looks every frame. Nothing starts or idles while the agent is
// not placed in the world (its DragManager's `used` is clear), but the current state keeps
// running.
//
// Roles: `isWaiter` and `isChef` come with the template. Waiters check the ground below them
// each frame (their navigation agent is on only over ground and while not dragged), carry a coin
// stack and queue on their station's waiting points when idle; chefs put cooked food on the
// counter.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "agents/dispatcher.h"
#include "agents/job_records.h"
#include "agents/point_pool.h"
#include "agents/staff_parts.h"
#include "agents/state_machine.h"
#include "agents/station.h"
#include "core/nav/nav_agent.h"
#include "core/scene/camera.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class AI;
class AnimationController;
class MoneyControlller;
class TableController;

using AIState = StateStuff::State<AI>;

// One queued order: the state that carries it out and its target.
struct OrderList {
  std::shared_ptr<AIState> task;
  glm::vec3 direction{0.0f};                 // only walks read it
  engine::Ref<engine::Transform> lookAtPos;  // faced when a walk ends; may be none
};

// The name of the state an agent's order runs ("GoSamewhereState"); "none" for no state.
std::string_view StateName(const AIState* state);

// The scene object whose screen position is the gem counter's icon.
inline constexpr const char* kGemIconName = "Gem Icon";

class AI : public engine::Behaviour {
 public:
  AI();

  bool isWaiter = false;
  bool isChef = false;
  engine::Ref<StaffMember> controller;  // the ChefController of a staff member
  engine::Ref<DragHandle> dragManager;  // the DragManager
  engine::Ref<AnimationController> animationController;

  // The agent's machine; none before its first frame.
  StateStuff::StateMachine<AI>* stateMachine() const { return stateMachine_.get(); }
  void stateMachine(std::shared_ptr<StateStuff::StateMachine<AI>> machine) {
    stateMachine_ = std::move(machine);
  }

  std::vector<std::shared_ptr<OrderList>> Orders;  // oldest first
  // The running order's state; the idle marker (IdleState::Instance()) while idle on the mesh;
  // none between orders.
  std::shared_ptr<AIState> activeOrder;
  engine::Ref<Station> myBuild;
  glm::vec3 targetDirection{0.0f};
  engine::Ref<Bench> bench;
  float cookTime = 0.0f;
  engine::Ref<engine::GameObject> food;           // staff: held food object; customer: its plate
  engine::Ref<GetPointController> dropFoodPoint;  // "TablePoints"
  engine::Ref<Dispatcher> _tableManager;
  engine::Ref<TableController> myTable;
  bool foodOnTheTable = false;
  bool payed = false;
  float eatingTime = 0.0f;
  engine::Ref<engine::GameObject> orderCanvas;
  engine::Ref<engine::GameObject> pizza;
  engine::Ref<engine::GameObject> cips;
  engine::Ref<engine::GameObject> burger;
  engine::Ref<engine::GameObject> susi;
  engine::Ref<AI> customerIA;
  bool hasWork = false;
  std::string foodTag;
  bool plateRady = false;
  std::shared_ptr<PointsData> plateTablePointData;
  engine::Ref<GetPointController> PointController;  // "Points"
  std::shared_ptr<MealList> mealList;
  std::shared_ptr<Cleaned> cleaned;
  std::shared_ptr<PayList> payList;
  engine::Ref<GetPointController> idlePointState;  // "W8Points_Waiter"
  int myIdlePointId = 0;
  glm::vec3 startDirection{0.0f};
  engine::Ref<MoneyControlller> _moneyControlller;
  engine::Ref<engine::GameObject> GemPrefab;
  engine::Ref<engine::Transform> gemTarger;
  engine::Ref<engine::Camera> cam;

  // Queues an order; nothing starts at once. A look-at transform that is gone is stored as none.
  void AddOrder(std::shared_ptr<AIState> iOrder, glm::vec3 dir,
                engine::Ref<engine::Transform> lookAt = nullptr);
  // Starts the oldest order, or turns idle when nothing is queued and nothing runs.
  void CheckStatus();
  // The running state reports its order over; the next one starts at once.
  void OrderIsDone();
  // Whether the navigation agent moves and turns the object (off: it may be placed by hand).
  void NavmesEnabled(bool t);
  void DestroyMe();
  void DestroyIt(engine::GameObject* obje);
  // A uniformly chosen patrol point; the agent's own position when it has no patrol points.
  glm::vec3 GetRandomPetrolPos();
  // Takes a counter standing point (kept in plateTablePointData) and returns where it is.
  glm::vec3 PlateTablePosition();
  // Marks a patrol point after a short random delay (scene events).
  void SortLink();

  // Food and coin actions.
  // A customer orders entry id of the dispatcher's food list, to be served at its table.
  void SellectAFood(int id);
  // A chef puts a copy of its held food on the lowest free counter slot; ready 1 s later.
  void DropTheFood();
  // A waiter puts a copy of its held food on a table at pos; returns the plate.
  engine::GameObject* DropTheFoodForTable(glm::vec3 pos);
  // A waiter at the cashier: the coins fly (FlyTheCoins), and the payment is credited
  // (CreditPayment).
  void LoadTheCoins();
  // The waiter's coin stack flies to the cashier; nothing without a stack.
  void FlyTheCoins();
  // Credits the payment for the last food this waiter carried, whoever ate it: its price, worked
  // out here once from the food table, goes to the wallet (SetMoney, and from there the ledger,
  // the label and the save). Returns that price, 0 for no food or one that brings nothing.
  float CreditPayment();
  // One gem flies to the gem counter and is credited when it arrives (0.3 s).
  void MoveToGeme();
  // The world point behind the gem counter's screen icon, at the agent's depth.
  glm::vec3 GetIconPos();

  engine::NavMeshAgent* navAgent() const { return _agent.Get(); }
  float nawMeshRayDistanceValue() const { return nawMeshRayDistance; }
  void nawMeshRayDistanceValue(float value) { nawMeshRayDistance = value; }
  float waitingTimer() const { return waitingTimerMax; }
  engine::GameObject* lastCounterFood() const { return gFood.Get(); }

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void StartSortState();
  // The counter item turns ready for waiters 1 s from now.
  void MarkReadyLater(engine::Ref<engine::GameObject> item);
  void GroundCheck();

  float nawMeshRayDistance = 1.0f;
  engine::Ref<engine::NavMeshAgent> _agent;
  std::shared_ptr<StateStuff::StateMachine<AI>> stateMachine_;
  float waitingTimerMax = 0.2f;
  engine::Ref<engine::GameObject> gFood;
};

}  // namespace game
