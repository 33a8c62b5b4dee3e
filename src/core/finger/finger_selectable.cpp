#include "core/finger/finger_selectable.h"

#include <string>

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/registry.h"

namespace engine {
namespace {

void RunActions(const Component& owner, const std::vector<ButtonAction>& actions,
                const std::vector<std::function<void()>>& listeners) {
  const auto calls = listeners;  // a listener may add more
  for (const ButtonAction& a : actions) {
    Component* target = a.target.Get();
    if (!target) continue;
    if (!ComponentRegistry::Get().RunAction(*target, a.action))
      Log::Write("FingerSelectable " + owner.gameObject().name() + ": no action " + a.action);
  }
  for (const auto& call : calls) call();
}

}  // namespace

void FingerSelectable::Select(int fingerId) {
  if (selected_) return;
  selected_ = true;
  fingerId_ = fingerId;
  RunActions(*this, onSelect, selectListeners_);
}

void FingerSelectable::Deselect() {
  if (!selected_) return;
  selected_ = false;
  fingerId_ = kNoFinger;
  RunActions(*this, onDeselect, deselectListeners_);
}

void FingerSelectable::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("onSelect", onSelect);
  visitor.Field("onDeselect", onDeselect);
}

}  // namespace engine
