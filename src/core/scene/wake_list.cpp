#include "core/scene/wake_list.h"

#include "core/scene/component.h"

namespace engine {

void WakeList::Add(Behaviour& behaviour) {
  if (behaviour.wakeList_ == this) return;
  behaviour.wakeList_ = this;
  sleepers_.emplace_back(&behaviour);
}

void WakeList::WakeAll() {
  if (sleepers_.empty()) return;
  // A woken behaviour may sleep here again at once (its Update runs while this loop does).
  std::vector<Ref<Behaviour>> sleepers;
  sleepers.swap(sleepers_);
  for (const Ref<Behaviour>& ref : sleepers) {
    Behaviour* behaviour = ref.Get();
    // One that slept on another list since is that list's to wake.
    if (!behaviour || behaviour->wakeList_ != this) continue;
    behaviour->wakeList_ = nullptr;
    behaviour->WakeUpdates();
  }
}

}  // namespace engine
