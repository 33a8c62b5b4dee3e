// A work bench of a kitchen station. Its object's tag ("Fry", "Burger", "Pizza" or "Sushi")
// names its food and the chef's cooking pose.
//
// A free bench takes the first idle chef of its station (in the order of the station's idle
// list) and hands it the whole cooking cycle at once: walk to the bench, cook, walk to the counter
// with the food, put it down, walk back to the station's area. The bench is free again when the
// cooking ends, so the next chef can come while the first one still carries its food. While its
// food has filled its share of the counter's slots (the slots divided among the foods on the
// menu, at least one) with items nobody has taken yet, the bench starts no cycle: uncollected
// food would otherwise pile up for as long as the game runs.
#pragma once

#include <cstddef>
#include <optional>

#include "agents/station.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "service/table_manager.h"

namespace game {

class AI;
class BuildController;
class GetPointController;

// `prop`, the bench's food prop (may be absent), is Bench's, what its chef's agent uses.
class BenchController : public Bench {
 public:
  engine::Ref<engine::GameObject> Arrow;
  engine::Ref<engine::GameObject> referance;  // its tag names the food; orderable while shown
  engine::Ref<AI> worker;                     // the chef holding the bench, or none
  engine::Ref<engine::Transform> lookAt;
  engine::Ref<BuildController> _buildController;
  engine::Ref<engine::Transform> tablePosition;  // where the chef takes the cooked food
  engine::Ref<engine::Transform> areaPosition;   // where the chef goes afterwards
  engine::Ref<engine::Transform> dropPosition;

  // Gives the cooking cycle to the first idle chef of the station, if the bench is free and a
  // chef is idle. At most one chef per call.
  void SetStaff();
  // An idle chef of the station waits because the counter already holds the bench's share of
  // its food: the waiters do not carry it off fast enough.
  bool WaitsForCounter() const;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  // Each enabling adds the bench's food to the dispatcher's orderable foods once more.
  void OnEnable() override;
  void Update() override;

 private:
  // Shows the bench's menu entry while its station has staff, hides it while it has none.
  void ShowOnMenu();
  // Whether the counter takes more of the bench's food from this chef.
  bool CounterHasRoom(const AI& chef);

  // The counter as it was when it last had no room for the bench's food. While the counter
  // and what its counts depend on (TableManager::CounterState) stay the same, the answer stays
  // no, and a bench waiting for room costs a compare a frame instead of a count.
  struct Full {
    const TableManager* manager = nullptr;
    const GetPointController* counter = nullptr;
    std::size_t slots = 0;
    TableManager::CounterState state;
    bool operator==(const Full&) const = default;
  };
  std::optional<Full> full_;
};

}  // namespace game
