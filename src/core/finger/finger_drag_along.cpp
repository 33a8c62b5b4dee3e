#include "core/finger/finger_drag_along.h"

#include "core/finger/finger_selectable.h"
#include "core/scene/fields.h"

namespace engine {

void FingerDragAlong::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("screenDepth", screenDepth);
  visitor.Field("selectable", selectable);
}

}  // namespace engine
