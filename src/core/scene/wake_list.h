// WakeList: behaviours asleep until something happens.
//
// A behaviour whose Update has nothing to do until an event (a key going down, the screen
// changing size, a drag starting) calls SleepUntil(list) from its Update: it leaves the
// frame's Update loop, which then costs nothing for it, until whoever raises the event calls
// WakeAll. A woken behaviour takes its old place in the Update order again, in this frame if
// the loop has not yet passed that place. Enabling a sleeping behaviour again wakes it too.
//
// It may sleep only while its Update would change nothing, and the event must be raised
// wherever what its Update reads changes; then the frames it sleeps through are frames whose
// Update would have done nothing, and the game runs as if it never slept.
#pragma once

#include <vector>

#include "core/scene/object.h"

namespace engine {

class Behaviour;

class WakeList {
 public:
  WakeList() = default;
  // A copy (a component copied by Instantiate) starts with no sleepers of its own.
  WakeList(const WakeList&) {}
  WakeList& operator=(const WakeList&) { return *this; }

  // Wakes every behaviour that sleeps on this list (those destroyed meanwhile are skipped).
  void WakeAll();
  bool empty() const { return sleepers_.empty(); }

 private:
  friend class Behaviour;
  void Add(Behaviour& behaviour);  // once, however often it sleeps here before a wake

  std::vector<Ref<Behaviour>> sleepers_;
};

}  // namespace engine
