/*
 * Hands a visitor the base component's fields first, then the three landscape layout values.
 */
#include "core/ui/landscape_rect.h"

#include "core/scene/fields.h"

namespace engine {

void LandscapeRect::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("anchor", anchor);
  visitor.Field("anchoredPosition", anchoredPosition);
  visitor.Field("size", size);
}

}  // namespace engine
