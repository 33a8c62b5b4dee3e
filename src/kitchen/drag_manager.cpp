#include "kitchen/drag_manager.h"

#include "agents/ai.h"
#include "core/nav/nav_agent.h"
#include "core/nav/navigation.h"
#include "core/scene/fields.h"
#include "core/scene/scene.h"
#include "kitchen/build_controller.h"
#include "kitchen/chef_controller.h"
#include "kitchen/staff_drag_icon.h"

namespace game {

void DragManager::Awake() {
  dragAlong = gameObject().GetComponent<engine::FingerDragAlong>();
  controller = gameObject().GetComponent<ChefController>();
  _manager = this;
  _ai = gameObject().GetComponent<AI>();
}

void DragManager::Sellected() {
  isSellected = true;
  oldPos = transform().position();
  if (used) {
    if (ChefController* c = controller.Get()) c->CleanOrderList();
    TellDragIcon();
    used = false;
  }
  drag = true;
  if (ChefController* c = controller.Get()) c->DragStarted();
  DoScreenDepth(kDragDepth, 0.0f);
  if (AI* ai = _ai.Get()) ai->NavmesEnabled(false);
}

void DragManager::DeSellected() {
  isSellected = false;
  drag = false;
  DoScreenDepth(graundFloat, 0.0f);
  used = true;
  ChefController* c = controller.Get();
  const bool overStation = c && c->isArea;
  if (overStation) {
    transform().position(c->hitOut.point);  // straight down onto the station it hovered over
  } else {
    BactToStartPos();
  }
  if (has && c) {
    c->ReControl();
    // A waiter stays with its station, which took its level out of the roster at the pickup;
    // its agent puts it back on the idle list but writes no roster, so the release does.
    if (!c->Chef && c->Whither) RecordWaiterAgain(*c);
  }
  if (overStation) StandOnWalkableFloor();
  has = true;
}

void DragManager::RecordWaiterAgain(ChefController& c) {
  AI* ai = _ai.Get();
  auto* station = ai ? dynamic_cast<BuildController*>(ai->myBuild.Get()) : nullptr;
  if (!station || !c.ModelShown()) return;  // hidden: going back onto the board
  c.LeaveCarriedRoster();                   // and back into its station's, in the same frame
  // The level is recorded even when the waiter is already listed: its own step may have put it
  // back on the free list since the pickup, which writes no roster.
  station->AddStaff(*ai, false);
  station->RecordLevel(*ai);
}

void DragManager::BactToStartPos() { transform().position(oldPos); }

void DragManager::StandOnWalkableFloor() {
  glm::vec3 spot = transform().position();
  if (engine::NavigationSystem* navigation = scene().FindSystem<engine::NavigationSystem>())
    if (const auto onMesh = navigation->SamplePosition(spot, kLandingReach)) spot = *onMesh;
  transform().position(spot);
  if (auto* agent = gameObject().GetComponent<engine::NavMeshAgent>()) agent->Warp(spot);
}

void DragManager::DoScreenDepth(float endWalue, float /*duration*/) {
  if (engine::FingerDragAlong* along = dragAlong.Get()) along->screenDepth = endWalue;
}

void DragManager::TellDragIcon() {
  engine::GameObject* board = envoy.Get();
  if (!board) return;
  for (const auto& component : board->components()) {
    if (auto* icon = dynamic_cast<StaffDragIcon*>(component.get())) {
      icon->Sellected(gameObject());
      return;
    }
  }
}

void DragManager::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("graundFloat", graundFloat);
  v.Field("dragAlong", dragAlong);
  v.Field("drag", drag);
  v.Field("envoy", envoy);
  v.Field("layer", layer);
  v.Field("used", used);
  v.Field("has", has);
}

}  // namespace game
