/*
 * Passes enabling, delayed calls, routines and sleep on to the owner's scene, which does the work.
 * Only the enabled setter checks for an owner; the others need an attached component.
 */
#include "core/scene/component.h"

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/wake_list.h"

namespace engine {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

void Component::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before Awake or on an inactive object, only the flag changes.
  if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (value)
    owner_->scene().EnableComponent(*this);
  else
    owner_->scene().DisableComponent(*this);
}

void Component::Visit(FieldVisitor& visitor) { visitor.Field("enabled", enabled_); }

void Component::InvokeFunction(std::function<void()> call, float delay) {
  owner_->scene().ScheduleCall(*this, std::move(call), delay);
}

void Component::StartRoutine(Routine routine) {
  owner_->scene().StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() { owner_->scene().StopRoutines(*this); }

void Behaviour::SleepUntil(WakeList& list) {
  // Joining the list comes before the asleep check, so a behaviour already asleep is still added
  // to it.
  list.Add(*this);
  if (asleep_) return;
  asleep_ = true;
  owner_->scene().StopRunning(*this);
}

void Behaviour::WakeUpdates() {
  if (!asleep_) return;
  asleep_ = false;
  // A disabled behaviour only loses its asleep mark here.
  if (listed_ && enabledCalled_) owner_->scene().StartRunning(*this);
}

}  // namespace engine
