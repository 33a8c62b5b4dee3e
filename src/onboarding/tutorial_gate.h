// What answers a press while the tutorial runs. Each hint group that asks the player to tap or
// drag something lists those controls (HintControls); while such a hint is shown, a press on
// anything else is swallowed, so that a stray tap cannot spend the money or gems that the next
// step needs, nor switch to a view the step does not use. The gate's `always` controls (the
// settings) answer throughout, and a press on nothing passes, since it does nothing. With no
// shown hint listing a control that is itself shown, every press passes: the gate never locks a
// player out (a save whose tutorial step asks for a station that is already open, say).
//
// The gate sits on the tutorial's own object, so it holds from the first frame of a new game to
// the tutorial's end and lets go when that object is hidden.
#pragma once

#include <vector>

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/ui/pointer.h"

namespace game {

// The controls (objects, with what lies inside them) that answer while this hint is shown.
class HintControls : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> controls;

  void Visit(engine::FieldVisitor& v) override;
};

class TutorialGate : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> always;

  // Whether a press on hit may go through now.
  bool Allows(const engine::PointerHit& hit) const;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
