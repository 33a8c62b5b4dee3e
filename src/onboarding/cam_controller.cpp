/*
 * Switches between the kitchen and restaurant cameras by swapping their priorities, and raises
 * `btn` at each switch until a delayed But lowers it. The switches do not test `btn` themselves,
 * so a call while it is set still takes effect.
 */
#include "onboarding/cam_controller.h"

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "onboarding/tutorial.h"

namespace game {

namespace {

void SetPriority(const engine::Ref<engine::VirtualCamera>& camera, int priority) {
  if (engine::VirtualCamera* c = camera.Get()) c->priority = priority;
}

}  // namespace

void CamController::Lock() {
  btn = true;
  Invoke(&CamController::But, kLockSeconds);
}

void CamController::ChangeKit() {
  Lock();
  SetPriority(kitCam, kLivePriority);
  SetPriority(resCam, kStandbyPriority);
}

void CamController::ChangeRes() {
  Lock();
  SetPriority(kitCam, kStandbyPriority);
  SetPriority(resCam, kLivePriority);
  // Only step 7 advances, so switching to the restaurant at another step leaves the tutorial where
  // it is.
  if (Tutorial* tutorial = tut.Get();
      tutorial && tutorial->isActiveAndEnabled() && tutorial->tutorialCount == 7)
    tutorial->tutorialCount = 8;
}

void CamController::But() { btn = false; }

bool CamController::RestaurantSelected() const {
  const engine::VirtualCamera* res = resCam.Get();
  const engine::VirtualCamera* kit = kitCam.Get();
  // Equal priorities count as the kitchen; without a kitchen camera the restaurant is selected.
  return res && (!kit || res->priority > kit->priority);
}

void CamController::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("tut", tut);
  v.Field("kitCam", kitCam);
  v.Field("resCam", resCam);
  v.Field("btn", btn);
}

}  // namespace game
