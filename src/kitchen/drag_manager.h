// The staff member's reaction to being picked up and let go with a finger (its FingerSelectable
// names Sellected and DeSellected as its select and deselect actions).
//
// The flags give the staff member's condition:
//   new, following the finger from the board   used false, drag true,  has false
//   working or idle at a station               used true,  drag false, has true
//   picked up, following the finger            used false, drag true,  has true
// `used`: placed in the world under its agent's control (its queue runs only then). `drag`:
// being dragged (a waiter's navigation stays off meanwhile). `has`: released at least once, so
// every later release re-attaches it to a station.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "agents/staff_parts.h"
#include "core/finger/finger_drag_along.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"

namespace game {

class AI;
class ChefController;

// `drag` and `used` are DragHandle's, the part that the agent core reads.
class DragManager : public DragHandle {
 public:
  static constexpr float kDragDepth = 5.0f;  // screen depth while following the finger
  // How far round the spot below a released staff member the walkable floor is looked for
  // (benches and counters are carved out of it).
  static constexpr glm::vec3 kLandingReach{1.5f, 2.0f, 1.5f};

  float graundFloat = 0.0f;  // screen depth after the release
  engine::Ref<engine::FingerDragAlong> dragAlong;
  glm::vec3 oldPos{0.0f};
  engine::Ref<engine::GameObject> envoy;  // carries the board's drag icon, if any
  int layer = 0;
  engine::Ref<ChefController> controller;
  engine::Ref<DragManager> _manager;
  bool has = false;
  bool isSellected = false;
  engine::Ref<AI> _ai;

  // Picked up: out of its station and work (when placed), the board's icon told, following the
  // finger with its navigation off.
  void Sellected();
  // Let go: placed again; down on the station below it, or back to where it was picked up when
  // there is none; a chef released before re-attaches to a station.
  void DeSellected();
  void BactToStartPos();
  // duration is not used: the depth changes at once.
  void DoScreenDepth(float endWalue, float duration);

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void TellDragIcon();
  // Onto the nearest walkable floor, with its agent there, so that it walks on from that spot.
  void StandOnWalkableFloor();
  void RecordWaiterAgain(ChefController& c);
};

}  // namespace game
