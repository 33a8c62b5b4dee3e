#include "core/scene/render_shape.h"

#include "core/scene/fields.h"

namespace engine {

void RenderShape::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.EnumField("shape", shape, {"Box", "Sphere", "Cylinder", "Capsule"});
  visitor.Field("size", size);
  visitor.Field("offset", offset);
  visitor.Field("color", color);
  visitor.Field("materialColor", materialColor);
}

}  // namespace engine
