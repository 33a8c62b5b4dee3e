// A restaurant for tests, built in code: a floor with a navigation mesh, the three point pools
// that agents look up ("Points", "TablePoints", "W8Points_Waiter"), a dispatcher, a waiting point
// and a cashier, and helpers to make agents, stations, benches, tables and the spawner and to run
// frames.
//
// Two layouts: the agents' small one (World: short pools, no wallet) and a working restaurant
// (Restaurant: longer pools, a wallet, balancing tables and staff and customer templates).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "agents/ai.h"
#include "agents/animation_controller.h"
#include "agents/food_controller.h"
#include "agents/idle_state.h"
#include "agents/point_pool.h"
#include "agents/table_controller.h"
#include "core/nav/nav_agent.h"
#include "core/nav/navigation.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/animator.h"
#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "economy/ai_data.h"
#include "economy/game_data.h"
#include "game_components.h"
#include "kitchen/bench_controller.h"
#include "kitchen/build_controller.h"
#include "kitchen/chef_controller.h"
#include "kitchen/drag_manager.h"
#include "kitchen/staff_spawner.h"
#include "service/crowded_manager.h"
#include "service/table_manager.h"

namespace test {

constexpr float kFrame = 1.0f / 60.0f;
const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

// A test state that records what happens to it and finishes after a number of updates
// (never, with -1).
class ProbeState : public game::AIState {
 public:
  struct Event {
    std::string what;
    std::int64_t frame;
  };
  explicit ProbeState(std::string label, int updatesToFinish = 1)
      : label_(std::move(label)), updatesToFinish_(updatesToFinish) {}

  void EnterState(game::AI& owner) override {
    Log("enter");
    enteredAtFront = !owner.Orders.empty() && owner.Orders[0]->task.get() == this;
    activeAtEnter = owner.activeOrder;
  }
  void ExitState(game::AI&) override { Log("exit"); }
  void UpdateState(game::AI& owner) override {
    Log("update");
    ++updates;
    if (updates == updatesToFinish_) {
      Log("done");
      owner.OrderIsDone();
    }
  }

  std::int64_t FrameOf(const std::string& what) const {
    for (const auto& e : events)
      if (e.what == what) return e.frame;
    return -1;
  }

  std::vector<Event> events;
  int updates = 0;
  bool enteredAtFront = false;
  std::shared_ptr<game::AIState> activeAtEnter;

 private:
  void Log(const std::string& what) {
    events.push_back(
        {what, engine::Scene::Current() ? engine::Scene::Current()->frameCount() : -1});
  }
  std::string label_;
  int updatesToFinish_;
};

// Where the shared points of a world stand, each pool a row along x one unit apart.
struct Layout {
  float floorSize;
  int counterPoints;  // "Points"
  glm::vec3 counterAt;
  int tableSlots;  // "TablePoints"
  glm::vec3 slotsAt;
  int patrolPoints;  // "W8Points_Waiter"
  glm::vec3 patrolAt;
  glm::vec3 waitAt;
  glm::vec3 cashierAt;
  bool restaurant;  // a wallet, balancing tables and the staff, customer and gem templates
};

class GameWorld {
 public:
  // Cook time in seconds by level 0..6, for chefs made by AddChef.
  static constexpr float kCookTimes[7] = {3.0f, 3.0f, 2.5f, 2.0f, 1.6f, 1.3f, 1.0f};

  GameWorld(const Layout& layout, std::uint32_t seed) : scene_("test", seed) {
    engine::UseSaveStore(scene_, store_);
    game::RegisterGameComponents();  // copies are made through the registry
    scene_.MakeCurrent();
    engine::Log::Clear();
    engine::GameObject& floor = scene_.CreateObject("Floor");
    floor.transform().position({0.0f, -0.1f, 0.0f});
    floor.AddComponent<engine::BoxCollider>().size = {layout.floorSize, 0.2f, layout.floorSize};
    floor.AddComponent<engine::NavMeshFloor>();

    manager = &scene_.CreateObject("TableManager").AddComponent<game::TableManager>();
    counter = &MakePool("Points", layout.counterPoints, layout.counterAt);
    slots = &MakePool("TablePoints", layout.tableSlots, layout.slotsAt);
    patrol = &MakePool("W8Points_Waiter", layout.patrolPoints, layout.patrolAt);
    waitPoint = &Point("WaitPoint", layout.waitAt);
    cashier = &Point("Cashier", layout.cashierAt);
    manager->waiterWaitPoint = waitPoint;
    manager->paymentPoint = cashier;
    if (!layout.restaurant) return;
    wallet = &scene_.CreateObject("Wallet").AddComponent<game::GameData>();
    data = &scene_.CreateObject("AI_Data").AddComponent<game::AI_Data>();
    SetTables(*data);
    gemTemplate = &scene_.CreateTemplate("Gem");
    chefTemplate = &MakeStaffTemplate("Chef", /*chef=*/true);
    waiterTemplate = &MakeStaffTemplate("Waiter", /*chef=*/false);
    customerTemplate = &MakeCustomerTemplate("Customer");
  }

  engine::Scene& scene() { return scene_; }
  engine::SaveStore& store() { return store_; }

  // Balancing tables that pass the content check.
  static void SetTables(game::AI_Data& d) {
    auto lines = [](int n, float first, float step) {
      std::string text;
      for (int i = 0; i < n; ++i) {
        if (i) text += "\n";
        text += std::to_string(first + step * static_cast<float>(i));
      }
      return text;
    };
    d.cookSpeed_Txt = {"test/cook.txt", "3\n3\n2.5\n2\n1.6\n1.3\n1"};
    d.walkSpeed_Txt = {"test/walk.txt", lines(7, 3.0f, 0.5f)};
    d.chefCost_Txt = {"test/chef_cost.txt", lines(51, 50.0f, 10.0f)};
    d.waiterCost_Txt = {"test/waiter_cost.txt", lines(51, 50.0f, 10.0f)};
    for (engine::TextAsset* t :
         {&d.fry_Txt, &d.burger_Txt, &d.pizza_Txt, &d.sushi_Txt, &d.table_Txt})
      *t = {"test/station.txt", "5\n10"};
  }

  engine::Transform& Point(const std::string& name, glm::vec3 position,
                           engine::Transform* parent = nullptr) {
    engine::GameObject& o = scene_.CreateObject(name, parent);
    o.transform().position(position);
    return o.transform();
  }

  // A pool of count points in a row along x from start, one unit apart.
  game::GetPointController& MakePool(const std::string& name, int count, glm::vec3 start) {
    engine::GameObject& object = scene_.CreateObject(name);
    auto& pool = object.AddComponent<game::GetPointController>();
    for (int i = 0; i < count; ++i) {
      auto point = std::make_shared<game::PointsData>();
      point->TargetPosition =
          &Point(name + " " + std::to_string(i),
                 start + glm::vec3(static_cast<float>(i), 0.0f, 0.0f), &object.transform());
      pool.points.push_back(point);
    }
    return pool;
  }

  struct Agent {
    game::AI* ai;
    game::AnimationController* anim;
    engine::Animator* animator;
    engine::NavMeshAgent* nav;
    game::DragManager* drag;
  };

  // An agent with a navigation agent, a drag component (placed) and a model child carrying
  // the animator and the animation component.
  Agent MakeAgent(const std::string& name, bool waiter, bool chef, glm::vec3 position) {
    engine::GameObject& object = scene_.CreateObject(name);
    object.transform().position(position);
    auto& nav = object.AddComponent<engine::NavMeshAgent>();
    nav.speed = 4.0f;
    nav.stoppingDistance = 0.1f;
    auto& drag = object.AddComponent<game::DragManager>();
    drag.used = true;
    auto& ai = object.AddComponent<game::AI>();
    ai.isWaiter = waiter;
    ai.isChef = chef;
    ai.nawMeshRayDistanceValue(1.0f);
    engine::GameObject& model = scene_.CreateObject(name + "Model", &object.transform());
    auto& animator = model.AddComponent<engine::Animator>();
    auto& anim = model.AddComponent<game::AnimationController>();
    return {&ai, &anim, &animator, &nav, &drag};
  }

  // A station with a pool of waiting points and nothing else.
  game::BuildController& MakeStation(const std::string& name, bool waiters, int points,
                                     glm::vec3 start) {
    engine::GameObject& object = scene_.CreateObject(name);
    auto& station = object.AddComponent<game::BuildController>();
    station.isWaiterBuild = waiters;
    station.points = &MakePool(name + "Points", points, start);
    return station;
  }

  // A template child object, hidden, with a tag.
  engine::GameObject& Prop(engine::GameObject& parent, const std::string& name,
                           const std::string& tag = "Untagged", bool food = false) {
    engine::GameObject& o = scene_.CreateObject(name, &parent.transform());
    o.tag(tag);
    if (food) o.AddComponent<game::FoodController>();
    o.SetActive(false);
    return o;
  }

  engine::GameObject& MakeStaffTemplate(const std::string& name, bool chef) {
    engine::GameObject& t = scene_.CreateTemplate(name);
    auto& nav = t.AddComponent<engine::NavMeshAgent>();
    nav.speed = 6.0f;
    nav.acceleration = 40.0f;
    nav.stoppingDistance = 0.15f;
    auto& controller = t.AddComponent<game::ChefController>();
    controller.Chef = chef;
    controller.Whither = !chef;
    t.AddComponent<game::DragManager>();
    auto& ai = t.AddComponent<game::AI>();
    ai.isChef = chef;
    ai.isWaiter = !chef;
    ai.nawMeshRayDistanceValue(1.5f);
    ai.GemPrefab = gemTemplate;
    engine::GameObject& model = scene_.CreateObject("Model", &t.transform());
    model.AddComponent<engine::Animator>();
    auto& anim = model.AddComponent<game::AnimationController>();
    anim.cips = &Prop(model, "Fries", "Fry", chef);
    anim.Burger = &Prop(model, "BurgerHeld", "Burger", chef);
    anim.pizza = &Prop(model, "PizzaHeld", "Pizza", chef);
    anim.susi = &Prop(model, "SushiHeld", "Sushi", chef);
    anim.money = &Prop(model, "Money");
    for (engine::GameObject* plate :
         {anim.cips.Get(), anim.Burger.Get(), anim.pizza.Get(), anim.susi.Get()})
      Prop(*plate, "Food");  // what a customer eats off the plate
    return t;
  }

  engine::GameObject& MakeCustomerTemplate(const std::string& name) {
    engine::GameObject& t = scene_.CreateTemplate(name);
    auto& nav = t.AddComponent<engine::NavMeshAgent>();
    nav.speed = 6.0f;
    nav.acceleration = 40.0f;
    nav.stoppingDistance = 0.15f;
    t.AddComponent<game::DragManager>().used = true;
    auto& ai = t.AddComponent<game::AI>();
    ai.eatingTime = 3.0f;
    engine::GameObject& bubble = Prop(t, "Bubble");
    ai.orderCanvas = &bubble;
    ai.cips = &Prop(bubble, "FryIcon");
    ai.burger = &Prop(bubble, "BurgerIcon");
    ai.pizza = &Prop(bubble, "PizzaIcon");
    ai.susi = &Prop(bubble, "SushiIcon");
    engine::GameObject& model = scene_.CreateObject("Model", &t.transform());
    model.AddComponent<engine::Animator>();
    model.AddComponent<game::AnimationController>();
    return t;
  }

  struct Kitchen {
    game::BuildController* station;
    std::vector<game::BenchController*> benches;
  };

  // A kitchen station for one food with its benches in a row; the counter is at z = 4.
  Kitchen MakeKitchen(const std::string& tag, int benches, glm::vec3 at) {
    engine::GameObject& object = scene_.CreateObject(tag + " Station");
    object.transform().position(at);
    auto& station = object.AddComponent<game::BuildController>();
    station.points = &MakePool(tag + " Station Points", 2, at + glm::vec3(0.0f, 0.0f, -1.5f));
    Kitchen k{&station, {}};
    engine::GameObject& reference = scene_.CreateObject(tag + " Reference");
    reference.tag(tag);
    for (int i = 0; i < benches; ++i) {
      const glm::vec3 p = at + glm::vec3(2.0f * static_cast<float>(i), 0.0f, 2.0f);
      engine::GameObject& b = scene_.CreateObject(tag + " Bench " + std::to_string(i));
      b.SetActive(false);  // in a running scene the bench wakes once its fields are set
      b.tag(tag);
      b.transform().position(p);
      auto& bench = b.AddComponent<game::BenchController>();
      bench.referance = &reference;
      bench._buildController = &station;
      bench.lookAt = &Point("Look", p + glm::vec3(0.0f, 0.0f, 1.0f), &b.transform());
      bench.tablePosition =
          &Point("Counter", glm::vec3(p.x, 0.0f, 4.0f) - glm::vec3(0, 0, 0.8f), &b.transform());
      bench.dropPosition = &Point("Drop", glm::vec3(p.x, 0.0f, 4.0f), &b.transform());
      bench.areaPosition = &Point("Area", at + glm::vec3(0.0f, 0.0f, -1.0f), &b.transform());
      bench.prop = &scene_.CreateObject("Prop", &b.transform());
      b.SetActive(true);
      k.benches.push_back(&bench);
    }
    return k;
  }

  game::BuildController& MakeWaiterStation(glm::vec3 at) {
    engine::GameObject& object = scene_.CreateObject("Waiter Station");
    object.transform().position(at);
    auto& station = object.AddComponent<game::BuildController>();
    station.isWaiterBuild = true;
    station.points = &MakePool("Waiter Station Points", 3, at);
    waiterStation = &station;
    return station;
  }

  game::TableController& MakeTable(glm::vec3 at) {
    engine::GameObject& object = scene_.CreateObject("Table " + std::to_string(tableCount++));
    object.SetActive(false);  // wakes, and offers itself, once its fields are set
    object.transform().position(at);
    auto& table = object.AddComponent<game::TableController>();
    table.addToList = true;
    table.indicators.targetPos =
        &Point("Seat", at + glm::vec3(0.0f, 0.0f, -0.8f), &object.transform());
    table.indicators.platerPoint =
        &Point("Plate", at + glm::vec3(0.0f, 0.8f, 0.0f), &object.transform());
    table.indicators.directionPos =
        &Point("Service", at + glm::vec3(0.9f, 0.0f, 0.0f), &object.transform());
    engine::GameObject& money = scene_.CreateObject("Money", &object.transform());
    money.SetActive(false);
    table.indicators.moneys = &money;
    object.SetActive(true);
    tables.push_back(&table);
    return table;
  }

  game::CrowdedManager& MakeSpawner(float customerTime) {
    engine::GameObject& object = scene_.CreateObject("Customers");
    auto& spawner = object.AddComponent<game::CrowdedManager>();
    spawner.customerTime = customerTime;
    spawner.customerPrefab.push_back(customerTemplate);
    spawner.spawnPos = &Point("Spawn", {0.0f, 0.0f, -12.0f});
    spawner.exitPosition = &Point("Exit", {3.0f, 0.0f, -12.0f});
    return spawner;
  }

  // A chef or waiter of a level, as a restored roster brings it. Chefs get the cook time of
  // their level at once.
  game::AI& AddChef(game::BuildController& station, int level) {
    game::AI* ai = game::SpawnStaff(*chefTemplate, station, level,
                                    station.transform().position() + glm::vec3(0, 0, -1.0f));
    ai->cookTime = kCookTimes[level < 6 ? level : 6];
    return *ai;
  }
  game::AI& AddWaiter(int level) {
    return *game::SpawnStaff(*waiterTemplate, *waiterStation, level,
                             waiterStation->transform().position());
  }

  // An agent built from the customer template at a table, with no orders.
  game::AI& AddCustomer(game::TableController& table) {
    engine::GameObject& copy =
        scene_.Instantiate(*customerTemplate, table.transform().position(), kNoTurn);
    game::AI& ai = *copy.GetComponent<game::AI>();
    ai.myTable = &table;
    return ai;
  }

  void Start() {
    if (!scene_.started()) scene_.Start();
  }
  // Runs n frames (starting the scene first if needed).
  void Run(int frames) {
    Start();
    for (int i = 0; i < frames; ++i) scene_.Frame(kFrame);
  }
  void RunSeconds(float seconds) { Run(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Runs until done() or the frame limit; true when done() became true.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    Start();
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      scene_.Frame(kFrame);
    }
    return done();
  }

  int CountLive(const std::string& name) const {
    int n = 0;
    for (const auto& o : scene_.objects())
      if (!o->isTemplate() && o->name() == name && o->activeInHierarchy()) ++n;
    return n;
  }

  game::TableManager* manager = nullptr;
  game::GetPointController* counter = nullptr;
  game::GetPointController* slots = nullptr;
  game::GetPointController* patrol = nullptr;
  engine::Transform* waitPoint = nullptr;
  engine::Transform* cashier = nullptr;
  game::GameData* wallet = nullptr;
  game::AI_Data* data = nullptr;
  engine::GameObject* gemTemplate = nullptr;
  engine::GameObject* chefTemplate = nullptr;
  engine::GameObject* waiterTemplate = nullptr;
  engine::GameObject* customerTemplate = nullptr;
  game::BuildController* waiterStation = nullptr;
  std::vector<game::TableController*> tables;
  int tableCount = 0;

 private:
  engine::SaveStore store_;
  engine::Scene scene_;
};

// The agents' small world: three points in each pool by default, no wallet and no templates.
class World : public GameWorld {
 public:
  explicit World(int counterPoints = 3, int tableSlots = 3, int patrolPoints = 3)
      : GameWorld(Layout{40.0f,
                         counterPoints,
                         {-5.0f, 0.0f, 5.0f},
                         tableSlots,
                         {5.0f, 0.0f, 5.0f},
                         patrolPoints,
                         {0.0f, 0.0f, -5.0f},
                         {-3.0f, 0.0f, -3.0f},
                         {3.0f, 0.0f, -3.0f},
                         false},
                  7) {}
};

// A working restaurant: four counter points, six counter slots, three patrol points, a wallet,
// balancing tables and the templates of staff, customers and gems.
class Restaurant : public GameWorld {
 public:
  explicit Restaurant(std::uint32_t seed = 7)
      : GameWorld(Layout{60.0f,
                         4,
                         {-2.0f, 0.0f, 3.0f},
                         6,
                         {-2.5f, 0.0f, 4.0f},
                         3,
                         {6.0f, 0.0f, -2.0f},
                         {5.0f, 0.0f, 0.0f},
                         {8.0f, 0.0f, 2.0f},
                         true},
                  seed) {}
};

}  // namespace test
