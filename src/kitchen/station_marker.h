// A station's word to the player about its staff, on a screen label pinned to the station: "Place
// a chef here" while nobody works there (an empty station offers no food, and a waiters' station
// without a waiter serves nobody), and, while a staff member that the full station refuses is
// dragged over it, what a drop there does. Hidden otherwise, and with the station while it is
// locked (the station's own object carries the marker, so a hidden station updates nothing).
#pragma once

#include <string>

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/ui/ui.h"

namespace game {

class BuildController;

class StationMarker : public engine::Behaviour {
 public:
  engine::Ref<BuildController> station;
  engine::Ref<engine::GameObject> marker;  // shown with a message, hidden without
  engine::Ref<engine::Text> text;
  std::string emptyText;  // nobody works at the station
  std::string fullText;   // a refused staff member hovers over it

  // The message now; empty when the marker is hidden.
  std::string Message() const;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
  void OnDisable() override;
};

}  // namespace game
