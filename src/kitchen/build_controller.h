// A station: a kitchen station for one food, or the waiters' station. It keeps its idle staff
// (for the waiters' station: the dispatcher's list of free waiters) and its pool of waiting
// points, and tells its roster (the StaffRoster component on the same object, if any) of every
// lasting change of its staff.
//
// The idle list is not the roster: a chef that cooks, walks or carries food belongs to the
// station (its `myBuild`) but is not on `myStaff`.
#pragma once

#include <string>
#include <vector>

#include "agents/station.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace engine {
class Scene;
}

namespace game {

class AI;
class ChefController;
class StaffRoster;
class TableManager;

// `points`, the station's waiting points, and AddStaff are Station's, what its staff's agents
// use.
class BuildController : public Station {
 public:
  bool isWaiterBuild = false;
  engine::Ref<engine::GameObject> arrow;  // highlight while staff is dragged over the station
  // The highlight instead of `arrow` while a staff member that the station refuses (it is full)
  // is dragged over it; none: no highlight then.
  engine::Ref<engine::GameObject> fullArrow;
  // How many staff members the station takes (a kitchen station: one chef a bench); 0: no limit.
  int places = 0;
  // The last staff member that the full station refused while it hovered over it (the refusal
  // is current while that one's RefusedBy() still names this station).
  engine::Ref<ChefController> refusing;
  std::vector<engine::Ref<AI>> myStaff;  // idle chefs, in the order they joined
  engine::Ref<TableManager> _tableManager;
  // The roster on the same object, found when the station is created (a component that is a
  // StaffRoster); none when the station keeps no roster.
  engine::Ref<engine::Component> _saveAndLoad;

  // Puts t on the station's idle list unless it is there already (then nothing at all
  // happens, the roster is not touched either). With addSave the roster records t's level.
  void AddStaff(AI& t, bool addSave) override;
  // Takes t off the station's idle list; the roster is not touched.
  void RemoveStaff(AI& t);
  // A chef leaves the station: off `myStaff` if it is there, and its level out of the roster
  // unless keepRecord (a carry, which settles the record when it ends). Nothing for a null t.
  void DeleteStaff(AI* t, bool keepRecord = false);
  // The same for a waiter, with the dispatcher's free waiters in place of `myStaff`.
  void DeleteWaiterStaff(AI* t, bool keepRecord = false);
  // One entry of t's level out of the roster.
  void ForgetLevel(AI& t);
  // One entry of t's level into the roster, whether or not t is on the idle list.
  void RecordLevel(AI& t);

  StaffRoster* roster() const;
  // Whether the station takes no further staff member: its roster holds `places` or more. A
  // staff member carried from this station still counts here, so its own station is never full
  // for it (the caller leaves it out).
  bool Full() const;
  // Whether any staff member belongs to the station (its roster holds one), idle or at work;
  // true for a station without a roster.
  bool Staffed() const;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  // The list AddStaff and RemoveStaff work on.
  std::vector<engine::Ref<AI>>& IdleList();
};

// Content check of a loaded scene, before it starts: throws engine::ContentError (naming the
// file, the station and the field "points") for the first station, object or template, without
// a pool of waiting points or with an empty one. Picking a staff member up gives back its
// waiting point in that pool, so every station needs one.
void CheckStationPools(const engine::Scene& scene, const std::string& file);

}  // namespace game
