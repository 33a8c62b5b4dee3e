// The dispatcher of the restaurant: free tables, free waiters, the queues of meal, payment and
// cleaning jobs, the food ready on the counter and the list customers order from.
//
// Each frame it gives at most one job to the first free waiter, cleaning before payment before
// meal, oldest first within a queue, by pushing a fixed sequence of orders onto the waiter.
// The dispatcher registers itself from its constructor (see Dispatcher), so it is in place before
// any component of the scene is created.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "agents/dispatcher.h"
#include "agents/job_records.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/scene/scene.h"

namespace game {

class AI;
class TableController;

class TableManager : public Dispatcher {
 public:
  TableManager() = default;
  TableManager(const TableManager& other) = default;  // a copy registers like any dispatcher

  // The registered dispatcher, or nullptr (never made here). TableManager is the one dispatcher.
  static TableManager* Instance() { return static_cast<TableManager*>(Dispatcher::Instance()); }

  std::vector<engine::Ref<TableController>> tables;  // free tables
  std::vector<engine::Ref<AI>> waiter;               // free waiters, the first is served
  std::vector<std::shared_ptr<MealList>> meals;
  std::vector<std::shared_ptr<PayList>> payList;
  std::vector<std::shared_ptr<Cleaned>> cleanList;
  std::vector<engine::Ref<engine::GameObject>> foods;        // ready on the counter
  std::vector<engine::Ref<engine::GameObject>> foodTagList;  // one per enabled bench
  engine::Ref<engine::Transform> paymentPoint;               // the cashier
  engine::Ref<engine::Transform> tablePos;                   // kept for the scene; nothing reads it
  engine::Ref<engine::Transform> waiterWaitPoint;            // where waiters go after a job

  void ReOrder(AI& _waiter);
  // Takes a random free table; the caller makes sure there is one (nullptr otherwise).
  TableController* GetTable();
  void SetTable(TableController& _table) override;
  void SetMeal(const std::string& _mealTag, glm::vec3 _orderPosition, AI& _ai) override;
  void AddPaylistPosition(glm::vec3 direction, AI& _ia);
  void AddCleanList(glm::vec3 direction, engine::GameObject* _table);
  // The oldest ready item of exactly this tag, taken off the counter (its slot freed), or
  // nullptr when there is none.
  engine::GameObject* GetFoodOnList(const std::string& foodTag);
  const std::vector<engine::Ref<engine::GameObject>>& OrderableFoods() const override {
    return foodTagList;
  }
  void AddReadyFood(engine::Ref<engine::GameObject> item) override {
    foods.push_back(item);
    ++foodsChanged_;
  }
  // How many items of this tag are ready on the counter.
  std::size_t ReadyCount(const std::string& tag);
  // Whether a menu entry can be ordered now: its object is there and shown (a kitchen station
  // hides its entry while it has no chef).
  static bool Orderable(const engine::Ref<engine::GameObject>& entry);
  // Whether a meal of this tag can still come: false only while the menu lists the food but
  // hides every entry of it (no station that cooks it has a chef) and none is ready on the
  // counter. A meal job that cannot come is left for later rather than given to a waiter who
  // would wait at the counter for it.
  bool CanServe(const std::string& tag);
  // The number of different food tags on the menu (foodTagList); 0 for an empty menu.
  std::size_t MenuFoodCount();

  // What ReadyCount and MenuFoodCount depend on, bar the tags (fixed once a scene is loaded):
  // while it compares equal, both give the same answers. Changes through AddReadyFood,
  // GetFoodOnList and Visit are counted, a list's length changed by hand shows, and a listed
  // object that was destroyed is gone only once the scene frees it.
  struct CounterState {
    std::uint64_t changes = 0;
    std::size_t foods = 0;
    std::size_t menu = 0;
    std::uint64_t frees = 0;
    bool operator==(const CounterState&) const = default;
  };
  // Inline: a bench waiting for room on the counter reads it every frame.
  CounterState counterState() const {
    return {foodsChanged_, foods.size(), foodTagList.size(), gameObject().scene().frees()};
  }

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  // MenuFoodCount and the ready items by tag, kept while the counter state stays the same: a
  // bench that waits for room on the counter asks each frame, and counting the counter each
  // time grows with the square of the restaurant.
  struct MenuCount {
    bool valid = false;
    CounterState state;
    std::size_t foods = 0;
  };
  MenuCount menuCount_;
  struct ReadyCounts {
    bool valid = false;
    CounterState state;
    std::vector<std::pair<std::string, std::size_t>> byTag;
  };
  ReadyCounts readyCounts_;
  std::uint64_t foodsChanged_ = 0;
};

// The agent's dispatcher, or the registered one before the agent's first frame.
TableManager* DispatcherOf(const AI& agent);

}  // namespace game
