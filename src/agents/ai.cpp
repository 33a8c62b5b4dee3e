/*
 * Runs one restaurant agent: orders wait in a queue, and a state machine works through them one at
 * a time. Awake looks up the point pools and sibling components, Start makes the state machine,
 * and from then on Update picks work through CheckStatus before updating the current state.
 * activeOrder links the two sides: null asks for work at once, the shared idle instance allows a
 * periodic look at the queue, and anything else keeps new orders waiting until OrderIsDone clears
 * it. The remaining methods give states positions to walk to, with the agent's own position as the
 * usual fallback.
 */
#include "agents/ai.h"

#include "core/scene/camera.h"

#include <algorithm>
#include <string>

#include "agents/animation_controller.h"
#include "agents/idle_state.h"
#include "agents/table_controller.h"
#include "core/content/content_error.h"
#include "core/scene/fields.h"
#include "core/scene/physics.h"
#include "core/scene/random.h"
#include "core/scene/scene.h"
#include "economy/money_controlller.h"

namespace game {

namespace {

// A missing object and an object without the component end the same way: the error is logged and
// null returned, so users of the pool must test it.
GetPointController* PoolNamed(const AI& agent, const char* field, const char* name) {
  engine::GameObject* object = agent.scene().Find(name);
  GetPointController* pool = object ? object->GetComponent<GetPointController>() : nullptr;
  if (!pool)
    engine::LogContentError(engine::ObjectPath(agent.gameObject()), "AI", field,
                            std::string("the agent finds no point pool named \"") + name + "\"");
  return pool;
}

}  // namespace

// The records exist from construction, but Awake swaps in new ones, so a pointer taken before
// Awake refers to a discarded record.
AI::AI()
    : mealList(std::make_shared<MealList>()),
      cleaned(std::make_shared<Cleaned>()),
      payList(std::make_shared<PayList>()) {}

void AI::Awake() {
  // A copy of an agent starts with a machine and job records of its own.
  stateMachine_.reset();
  animationController = gameObject().GetComponentInChildren<AnimationController>(true);
  controller = gameObject().GetComponent<StaffMember>();
  PointController = PoolNamed(*this, "PointController", "Points");
  dropFoodPoint = PoolNamed(*this, "dropFoodPoint", "TablePoints");
  if (!isChef) idlePointState = PoolNamed(*this, "idlePointState", "W8Points_Waiter");
  // Waiters head for a patrol point whenever they turn idle, so they need one to go to.
  if (isWaiter && (!idlePointState || idlePointState->points.empty()))
    engine::LogContentError(engine::ObjectPath(gameObject()), "AI", "idlePointState",
                            "the waiter has no patrol points");
  _agent = gameObject().GetComponent<engine::NavMeshAgent>();
  // Must follow the _agent lookup, since NavmesEnabled does nothing without an agent.
  NavmesEnabled(false);
  mealList = std::make_shared<MealList>();
  cleaned = std::make_shared<Cleaned>();
  payList = std::make_shared<PayList>();
}

void AI::OnEnable() {
  if (isWaiter) _moneyControlller = gameObject().GetComponentInChildren<MoneyControlller>(true);
}

void AI::Start() {
  stateMachine_ = std::make_shared<StateStuff::StateMachine<AI>>(*this);
  _tableManager = Dispatcher::Instance();
  dragManager = gameObject().GetComponent<DragHandle>();
  // A template cannot point at the scene's gem counter or camera; a staff member made from one
  // takes the scene's, so that its gems fly to the counter.
  if (isWaiter && !gemTarger)
    if (engine::GameObject* icon = scene().Find(kGemIconName)) gemTarger = &icon->transform();
  if (isWaiter && !cam) cam = engine::Camera::main();
}

// GroundCheck goes first because it can switch the nav agent on or off, and CheckStatus then asks
// whether that agent is on the mesh.
void AI::Update() {
  if (isWaiter) GroundCheck();

  // An idle agent looks at its queue about every 0.2 seconds, roughly every twelfth frame at 60 a
  // second. The timer also runs down during other orders, so after a long one it is already below
  // zero and the first idle frame checks at once.
  if (waitingTimerMax <= 0.0f && activeOrder == IdleState::Instance()) {
    waitingTimerMax = 0.2f;
    CheckStatus();
  } else if (activeOrder) {
    waitingTimerMax -= engine::Time::deltaTime();
  } else {
    CheckStatus();
  }

  // Comes after the order choice, so a state entered above gets its first update in the same
  // frame.
  if (stateMachine_) stateMachine_->Update();
}

// The nav agent stays enabled only while a downward ray of nawMeshRayDistance hits something and
// nobody is dragging the waiter.
void AI::GroundCheck() {
  engine::NavMeshAgent* agent = _agent.Get();
  if (!agent) return;
  const bool ground =
      engine::Physics::Hits(transform().position(), glm::vec3(0, -1, 0), nawMeshRayDistance);
  const DragHandle* handle = dragManager.Get();
  const bool dragged = handle && handle->drag;
  agent->enabled(ground && !dragged);
}

// Only queues the order; it starts when CheckStatus next reaches the front of the queue.
void AI::AddOrder(std::shared_ptr<AIState> iOrder, glm::vec3 dir,
                  engine::Ref<engine::Transform> lookAt) {
  auto order = std::make_shared<OrderList>();
  order->task = std::move(iOrder);
  order->direction = dir;
  order->lookAtPos = lookAt ? lookAt : nullptr;
  Orders.push_back(std::move(order));
}

void AI::CheckStatus() {
  if (!stateMachine_) return;  // not started: nothing before the first frame
  if (!dragManager || !dragManager->used) return;

  if (!Orders.empty()) {
    // The order stays at the front of the queue while it is entered: a walk reads its target
    // from Orders[0], and leaving idle frees the waiting point only while an order is queued.
    std::shared_ptr<OrderList> order = Orders.front();
    stateMachine_->ChangeState(order->task);
    activeOrder = order->task;
    // Searched for again by pointer instead of popping the front, because entering the state may
    // have changed the queue. The local shared_ptr keeps the order alive meanwhile.
    auto it = std::find(Orders.begin(), Orders.end(), order);
    if (it != Orders.end()) Orders.erase(it);
    return;
  }
  if (activeOrder) return;

  stateMachine_->ChangeState(std::make_shared<IdleState>());
  // Off the mesh activeOrder stays null, so the next Update comes back here and enters idle again,
  // until the agent stands on the mesh.
  if (_agent && _agent->isOnNavMesh()) activeOrder = IdleState::Instance();
  if (Station* station = myBuild.Get()) station->AddStaff(*this, false);
}

// Checks straight away, so a queued order starts within this call and not a frame later.
void AI::OrderIsDone() {
  activeOrder = nullptr;
  CheckStatus();
}

// Switches only whether the nav agent moves and turns the object; the component's own enabled flag
// belongs to GroundCheck.
void AI::NavmesEnabled(bool t) {
  if (engine::NavMeshAgent* agent = _agent.Get()) {
    agent->updatePosition = t;
    agent->updateRotation = t;
  }
}

void AI::DestroyMe() { scene().Destroy(gameObject()); }

void AI::DestroyIt(engine::GameObject* obje) {
  if (obje) scene().Destroy(*obje);
}

glm::vec3 AI::GetRandomPetrolPos() {
  GetPointController* pool = idlePointState.Get();
  if (!pool || pool->points.empty()) return transform().position();
  const int count = static_cast<int>(pool->points.size());
  // The upper bound has to be exclusive, as the index is used unchecked: 4 points give 0 to 3.
  const int index = scene().random().Range(0, count);
  const auto& point = pool->points[static_cast<std::size_t>(index)];
  return point ? PointPosition(*point) : transform().position();
}

glm::vec3 AI::PlateTablePosition() {
  plateTablePointData = PointController ? PointController->GetPost() : nullptr;
  return plateTablePointData ? PointPosition(*plateTablePointData) : transform().position();
}

// The random delay of up to 0.1 seconds lets agents that call this together claim their points at
// different moments.
void AI::SortLink() { Invoke(&AI::StartSortState, scene().random().Range(0.0f, 0.1f)); }

// Claims the first free point by setting its used flag, which makes later callers pass over it.
// When all are taken nothing is claimed and startDirection is left at the last point, or at the
// origin if that entry is null.
void AI::StartSortState() {
  GetPointController* pool = idlePointState.Get();
  if (!pool || pool->points.empty()) return;
  auto& points = pool->points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!points[i]) continue;
    if (points[i]->used) {
      myIdlePointId = static_cast<int>(i);
      startDirection = points.back() ? PointPosition(*points.back()) : glm::vec3(0.0f);
      continue;
    }
    points[i]->used = true;
    startDirection = PointPosition(*points[i]);
    return;
  }
}

std::string_view StateName(const AIState* state) { return state ? state->Name() : "none"; }

// The order queue, activeOrder, the state machine and the job records are not visited: they are
// run-time state, built anew by each agent.
void AI::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("isWaiter", isWaiter);
  v.Field("isChef", isChef);
  v.Field("nawMeshRayDistance", nawMeshRayDistance);
  v.Field("controller", controller);
  v.Field("dragManager", dragManager);
  v.Field("animationController", animationController);
  v.Field("myBuild", myBuild);
  v.Field("targetDirection", targetDirection);
  v.Field("bench", bench);
  v.Field("cookTime", cookTime);
  v.Field("food", food);
  v.Field("dropFoodPoint", dropFoodPoint);
  v.Field("myTable", myTable);
  v.Field("foodOnTheTable", foodOnTheTable);
  v.Field("payed", payed);
  v.Field("eatingTime", eatingTime);
  v.Field("orderCanvas", orderCanvas);
  v.Field("pizza", pizza);
  v.Field("cips", cips);
  v.Field("burger", burger);
  v.Field("susi", susi);
  v.Field("customerIA", customerIA);
  v.Field("hasWork", hasWork);
  v.Field("foodTag", foodTag);
  v.Field("plateRady", plateRady);
  v.Field("PointController", PointController);
  v.Field("idlePointState", idlePointState);
  v.Field("myIdlePointId", myIdlePointId);
  v.Field("startDirection", startDirection);
  v.Field("_moneyControlller", _moneyControlller);
  v.Field("GemPrefab", GemPrefab);
  v.Field("gemTarger", gemTarger);
  v.Field("cam", cam);
}

}  // namespace game
