// The dispatcher of the restaurant: free tables, free waiters, the queues of meal, payment and
// cleaning jobs, the food ready on the counter and the list customers order from.
//
// Each frame it gives at most one job to the first free waiter, cleaning before payment before
// meal, oldest first within a queue, by pushing a fixed sequence of orders onto the waiter.
// The dispatcher registers itself from its constructor, so it is in place before any component
// of the scene is created.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class AI;
class TableController;

// A meal to carry: the food's tag, where to serve it, and the customer.
struct MealList {
  std::string meal;
  glm::vec3 direction{0.0f};
  engine::Ref<AI> ai;
  void Visit(engine::FieldVisitor& v);
};

// A payment to collect at the customer's table.
struct PayList {
  glm::vec3 direction{0.0f};
  engine::Ref<AI> ai;
  void Visit(engine::FieldVisitor& v);
};

// A table to clean. `ai` is never filled by the registration.
struct Cleaned {
  glm::vec3 direction{0.0f};
  engine::Ref<engine::GameObject> table;
  engine::Ref<AI> ai;
  void Visit(engine::FieldVisitor& v);
};

class TableManager : public engine::Behaviour {
 public:
  TableManager();
  TableManager(const TableManager& other);
  ~TableManager() override;

  // The registered dispatcher, or nullptr (never made here).
  static TableManager* Instance() { return _instance.Get(); }

  std::vector<engine::Ref<TableController>> tables;  // free tables
  std::vector<engine::Ref<AI>> waiter;                // free waiters, the first is served
  std::vector<std::shared_ptr<MealList>> meals;
  std::vector<std::shared_ptr<PayList>> payList;
  std::vector<std::shared_ptr<Cleaned>> cleanList;
  std::vector<engine::Ref<engine::GameObject>> foods;        // ready on the counter
  std::vector<engine::Ref<engine::GameObject>> foodTagList;  // one per enabled bench
  engine::Ref<engine::Transform> paymentPoint;     // the cashier
  engine::Ref<engine::Transform> tablePos;         // kept for the scene; nothing reads it
  engine::Ref<engine::Transform> waiterWaitPoint;  // where waiters go after a job

  void ReOrder(AI& _waiter);
  // Takes a random free table; the caller makes sure there is one (nullptr otherwise).
  TableController* GetTable();
  void SetTable(TableController& _table);
  void SetMeal(const std::string& _mealTag, glm::vec3 _orderPosition, AI& _ai);
  void AddPaylistPosition(glm::vec3 direction, AI& _ia);
  void AddCleanList(glm::vec3 direction, engine::GameObject* _table);
  // The oldest ready item of exactly this tag, taken off the counter (its slot freed), or
  // nullptr when there is none.
  engine::GameObject* GetFoodOnList(const std::string& foodTag);

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  void Register();
  static engine::Ref<TableManager> _instance;
};

}  // namespace game
