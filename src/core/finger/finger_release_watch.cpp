#include "core/finger/finger_release_watch.h"

#include <algorithm>

#include "core/finger/finger_selectable.h"
#include "core/ui/pointer_system.h"

namespace engine {
namespace {

// The finger that selected s is no longer down: released (this frame or before the selection),
// or down again as a new press since.
bool FingerGone(const FingerSelectable& s, const PointerSystem& pointers, std::int64_t frame) {
  const Pointer* p = pointers.Find(s.fingerId());
  if (!p || p->wentUp) return true;
  return p->wentDown && s.selectedFrame() < frame;
}

}  // namespace

void FingerReleaseWatch::Watch(FingerSelectable& selectable) {
  if (std::find(watched_.begin(), watched_.end(), Ref<FingerSelectable>(&selectable)) ==
      watched_.end())
    watched_.emplace_back(&selectable);
}

void FingerReleaseWatch::Step(float) {
  if (watched_.empty()) return;
  const PointerSystem& pointers = scene_.System<PointerSystem>();
  std::vector<FingerSelectable*> released;
  std::erase_if(watched_, [&](const Ref<FingerSelectable>& ref) {
    FingerSelectable* s = ref.Get();
    if (!s || !s->isSelected() || s->fingerId() == FingerSelectable::kNoFinger) return true;
    if (!FingerGone(*s, pointers, scene_.frameCount())) return false;
    released.push_back(s);
    return true;
  });
  // Deselection runs scene actions, which may select again: the list is settled first.
  for (FingerSelectable* s : released) s->Deselect();
}

}  // namespace engine
