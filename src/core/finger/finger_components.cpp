/*
 * Registers the finger components under the names content files use, and makes Deselect available
 * as an action that a binding can name.
 */
#include "core/finger/finger_components.h"

#include "core/finger/finger_down_detector.h"
#include "core/finger/finger_drag_along.h"
#include "core/finger/finger_selectable.h"
#include "core/scene/registry.h"

namespace engine {

void RegisterFingerComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<FingerSelectable>("FingerSelectable");
  r.Register<FingerDragAlong>("FingerDragAlong");
  r.Register<FingerDownDetector>("FingerDownDetector");
  r.Action<FingerSelectable>("Deselect", &FingerSelectable::Deselect);
}

}  // namespace engine
