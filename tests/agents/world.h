// A small restaurant for tests: a flat floor with a navigation mesh, the three point pools the
// agents look up, a dispatcher, a wallet, and helpers to make agents and run frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "agents/ai.h"
#include "agents/animation_controller.h"
#include "agents/idle_state.h"
#include "core/scene/animator.h"
#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/nav/nav_agent.h"
#include "core/nav/navigation.h"
#include "core/scene/physics.h"
#include "core/save/save_store.h"
#include "core/scene/scene.h"
#include "game_components.h"
#include "kitchen/build_controller.h"
#include "kitchen/drag_manager.h"
#include "service/point_pool.h"
#include "service/table_manager.h"

namespace test {

constexpr float kFrame = 1.0f / 60.0f;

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
    events.push_back({what, engine::Scene::Current() ? engine::Scene::Current()->frameCount() : -1});
  }
  std::string label_;
  int updatesToFinish_;
};

class World {
 public:
  explicit World(int counterPoints = 3, int slots = 3, int patrolPoints = 3)
      : scope_(store_), scene_("test", 7) {
    game::RegisterGameComponents();  // Instantiate copies components through the registry
    scene_.MakeCurrent();
    engine::Log::Clear();
    engine::GameObject& floor = scene_.CreateObject("Floor");
    floor.transform().position({0.0f, -0.1f, 0.0f});
    auto& box = floor.AddComponent<engine::BoxCollider>();
    box.size = {40.0f, 0.2f, 40.0f};
    floor.AddComponent<engine::NavMeshFloor>();

    manager = &scene_.CreateObject("TableManager").AddComponent<game::TableManager>();
    counter = &MakePool("Points", counterPoints, {-5.0f, 0.0f, 5.0f});
    tableSlots = &MakePool("TablePoints", slots, {5.0f, 0.0f, 5.0f});
    patrol = &MakePool("W8Points_Waiter", patrolPoints, {0.0f, 0.0f, -5.0f});
    waitPoint = &scene_.CreateObject("WaitPoint").transform();
    waitPoint->position({-3.0f, 0.0f, -3.0f});
    manager->waiterWaitPoint = waitPoint;
    cashier = &scene_.CreateObject("Cashier").transform();
    cashier->position({3.0f, 0.0f, -3.0f});
    manager->paymentPoint = cashier;
  }

  engine::Scene& scene() { return scene_; }
  engine::SaveStore& store() { return store_; }

  // A pool of count points in a row along x from start, one unit apart.
  game::GetPointController& MakePool(const std::string& name, int count, glm::vec3 start) {
    engine::GameObject& object = scene_.CreateObject(name);
    auto& pool = object.AddComponent<game::GetPointController>();
    for (int i = 0; i < count; ++i) {
      engine::GameObject& p = scene_.CreateObject(name + "_" + std::to_string(i), &object.transform());
      p.transform().position(start + glm::vec3(static_cast<float>(i), 0.0f, 0.0f));
      auto point = std::make_shared<game::PointsData>();
      point->TargetPosition = &p.transform();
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

  game::BuildController& MakeStation(const std::string& name, bool waiters, int points,
                                     glm::vec3 start) {
    engine::GameObject& object = scene_.CreateObject(name);
    auto& station = object.AddComponent<game::BuildController>();
    station.isWaiterBuild = waiters;
    station.points = &MakePool(name + "Points", points, start);
    return station;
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
  template <class F>
  bool RunUntil(F done, int maxFrames = 2000) {
    Start();
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      scene_.Frame(kFrame);
    }
    return done();
  }

  game::TableManager* manager;
  game::GetPointController* counter;
  game::GetPointController* tableSlots;
  game::GetPointController* patrol;
  engine::Transform* waitPoint;
  engine::Transform* cashier;

 private:
  engine::SaveStore store_;
  engine::SaveStore::CurrentScope scope_;
  engine::Scene scene_;
};

}  // namespace test
