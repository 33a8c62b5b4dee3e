// A staff member's level and role, and how it joins and leaves stations. On its first frame the
// level gives the walking speed and, for a chef, the cook time. While the staff member is dragged
// the station below it (a 20-unit downward ray against `layerMask`) shows its highlight.
#pragma once

#include "agents/staff_parts.h"
#include "core/nav/nav_agent.h"
#include "core/scene/camera.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/scene/physics.h"
#include "core/scene/wake_list.h"

namespace game {

class AI;
class BuildController;
class DragManager;

// `level` is StaffMember's, the part that the agent keeps for its station.
class ChefController : public StaffMember {
 public:
  static constexpr float kHighlightRay = 20.0f;  // how far below a dragged staff member
  static constexpr float kReControlRay = 5.0f;   // how far below a released chef
  static constexpr float kDiscardDelay = 0.5f;   // a refused new staff member is destroyed then

  int layerMask = 0;  // the stations' floor layers (bit n for layer n)
  bool drag = false;
  bool isArea = false;  // the last highlight ray found a station; kept after the release
  engine::Ref<DragManager> _dragManager;
  engine::RaycastHit hitOut;
  engine::Ref<engine::GameObject> lastArrow;
  engine::Ref<AI> _ai;
  bool Chef = false;
  bool Whither = false;  // a waiter (read only when not Chef)
  bool Customer = false;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::NavMeshAgent> _agent;
  engine::Ref<BuildController> oldBuild;  // the station a chef was last picked up from
  // While a placed staff member is carried, the station whose roster still records it: a game
  // that ends during the carry brings it back there. The release settles the record.
  engine::Ref<BuildController> carriedFrom;

  // Walking speed and, for a chef, cook time of the level (levels above the tables' last
  // entry use that entry).
  void SetValueForUpgrade();
  // Places a staff member just made from a board icon and released: on the station under the
  // last highlight ray (true), or discarded (false).
  bool UnDrag();
  // A released chef joins the station below it, or the one it was picked up from.
  void ReControl();
  // Takes the staff member out of its station and its work; its station's roster keeps it
  // until the carry ends (carriedFrom).
  void CleanOrderList();
  // The carry ends (let go at a station, turned into an icon, discarded): carriedFrom's roster
  // lets it go, in the frame that records it wherever it went.
  void LeaveCarriedRoster();
  // Hands a waiter's unfinished jobs back to the dispatcher, those whose customer (or table)
  // is still waiting for them.
  void Ramada();
  // The model (the first child) is shown: hidden while the staff member hovers over the board.
  bool ModelShown() const;
  // Its DragManager began a drag: the highlight follows it from this frame on. Between drags
  // the controller sleeps (its frame has nothing to do), so a drag begun by setting the flag
  // alone shows no highlight.
  void DragStarted() { untilDrag_.WakeAll(); }
  // The full station that the staff member hovers over now, while dragged: let go there, it is
  // refused. None over any other place.
  BuildController* RefusedBy() const;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowHighlight();
  void HideHighlight();
  void FreeIdlePoint(AI& ai);
  void CleanChef(AI& ai);
  void CleanWaiter(AI& ai);
  // The station below, if it is one for this staff member's role: a chef works only at a food
  // station, a waiter only at the waiters' station.
  BuildController* StationBelow(float distance);
  bool Suits(const BuildController& station) const;
  // A full station refuses everyone but a staff member carried from it.
  bool Refuses(const BuildController& station) const;

  engine::WakeList untilDrag_;

  engine::Ref<BuildController> hitStation_;  // the station of hitOut
  engine::Ref<BuildController> refusedBy_;
};

}  // namespace game
