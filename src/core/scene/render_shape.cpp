#include "core/scene/render_shape.h"

#include <vector>

#include "core/scene/fields.h"

namespace engine {

void RenderShape::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  // Made once: every copy of an object visits its shapes' fields.
  static const std::vector<const char*> kShapeNames{"Box", "Sphere", "Cylinder", "Capsule"};
  visitor.EnumField("shape", shape, kShapeNames);
  visitor.Field("model", model);
  visitor.Field("size", size);
  visitor.Field("offset", offset);
  visitor.Field("color", color);
  visitor.Field("materialColor", materialColor);
}

}  // namespace engine
