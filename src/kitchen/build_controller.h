// A station: a kitchen station for one food, or the waiters' station. It keeps its idle staff
// (for the waiters' station: the dispatcher's list of free waiters) and its pool of waiting
// points.
#pragma once

#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/object.h"

namespace game {

class AI;
class GetPointController;
class TableManager;

class BuildController : public engine::Behaviour {
 public:
  bool isWaiterBuild = false;
  engine::Ref<GetPointController> points;  // the station's waiting points
  engine::Ref<engine::GameObject> arrow;   // highlight while staff is dragged over the station
  std::vector<engine::Ref<AI>> myStaff;    // idle chefs, in the order they joined
  engine::Ref<TableManager> _tableManager;

  // Puts t on the station's idle list unless it is there already (then nothing at all
  // happens). With addSave the station's roster records t's level.
  void AddStaff(AI& t, bool addSave);
  // Takes t off the station's idle list; the roster is not touched.
  void RemoveStaff(AI& t);

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  // The list AddStaff and RemoveStaff work on.
  std::vector<engine::Ref<AI>>& IdleList();
};

}  // namespace game
