// The kitchen's places of work as an agent sees them. The kitchen's components derive from these
// (BuildController is a Station, BenchController a Bench), so the agent core needs no kitchen
// header.
#pragma once

#include "agents/point_pool.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class AI;

// The station a staff member belongs to.
class Station : public engine::Behaviour {
 public:
  engine::Ref<GetPointController> points;  // the station's waiting points

  // Puts t on the station's idle list unless it is there already; with addSave the station's
  // roster records t's level.
  virtual void AddStaff(AI& t, bool addSave) = 0;
};

// The bench a chef cooks at.
class Bench : public engine::Behaviour {
 public:
  // The bench's own food prop, hidden while a chef fries there; may be absent.
  engine::Ref<engine::GameObject> prop;
};

}  // namespace game
