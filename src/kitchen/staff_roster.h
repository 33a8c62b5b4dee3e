// What a station needs of the roster component beside it: the list of the levels of its staff,
// kept in the save store. The roster component implements this interface; the station finds it
// on its own object when it is created and tells it of every lasting change of its staff.
#pragma once

#include <cstddef>

namespace game {

class ChefController;

class StaffRoster {
 public:
  virtual ~StaffRoster() = default;
  // Records t's level.
  virtual void AddStaff(ChefController& t) = 0;
  // Removes one entry of t's level, if there is one.
  virtual void RemoveStaff(ChefController& t) = 0;
  // How many staff members the roster holds.
  virtual std::size_t StaffCount() const = 0;
};

}  // namespace game
