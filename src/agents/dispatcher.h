// What agents and their tables ask of the restaurant's dispatcher. The service's TableManager is
// the one dispatcher; it derives from this, so the agent core needs no service header.
//
// A dispatcher registers itself from its constructor, before any component of its scene is
// created, unless one that still exists is registered already (a destroyed one counts as none).
// Nothing unregisters it.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class AI;
class TableController;

class Dispatcher : public engine::Behaviour {
 public:
  // The registered dispatcher, or nullptr (never made here).
  static Dispatcher* Instance() { return _instance.Get(); }

  // Offers a table as free.
  virtual void SetTable(TableController& _table) = 0;
  // Registers a meal job: food tag, where to serve it, and the customer.
  virtual void SetMeal(const std::string& _mealTag, glm::vec3 _orderPosition, AI& _ai) = 0;
  // What customers order from: one entry per enabled bench, whose tag names its food.
  virtual const std::vector<engine::Ref<engine::GameObject>>& OrderableFoods() const = 0;
  // An item on the counter becomes ready for waiters.
  virtual void AddReadyFood(engine::Ref<engine::GameObject> item) = 0;

 protected:
  Dispatcher() { Register(); }
  Dispatcher(const Dispatcher& other) : Behaviour(other) { Register(); }

  static inline engine::Ref<Dispatcher> _instance;

 private:
  void Register() {
    if (!_instance) _instance = this;
  }
};

}  // namespace game
