// A staff member's own kitchen components as its agent sees them. The kitchen's components
// derive from these (ChefController is a StaffMember, DragManager a DragHandle), so the agent
// core needs no kitchen header.
#pragma once

#include "core/scene/component.h"

namespace game {

// The staff member's level and role component. The agent keeps it for its station, whose roster
// records the level.
class StaffMember : public engine::Behaviour {
 public:
  int level = 1;
};

// How the player holds a staff member. Every agent carries one, customers too.
class DragHandle : public engine::Behaviour {
 public:
  bool drag = false;  // being dragged: a waiter's navigation stays off
  bool used = false;  // placed in the world under its agent's control: its queue runs only then
};

}  // namespace game
