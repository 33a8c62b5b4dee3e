// What an object looks like: a simple shape with a size, an offset and colours, or a model by
// name (a file of the content's models folder) drawn in place of the shape. Data only; the window
// draws it, content describes it.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "core/scene/component.h"

namespace engine {

class RenderShape final : public Component {
 public:
  enum class Shape { Box, Sphere, Cylinder, Capsule };

  Shape shape = Shape::Box;
  // A model's name ("chef" for models/chef.glb); empty: the shape. A model is fitted into the
  // box of size at offset, as a shape is, and coloured by its own colours times color; the tint
  // applies where the model marks it (a staff member's coat).
  std::string model;
  glm::vec3 size{1.0f};    // full extents in the object's local space
  glm::vec3 offset{0.0f};  // centre in the object's local space
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  // A per-object tint that game code sets (a staff member's level colour); multiplies color.
  glm::vec4 materialColor{1.0f};

  glm::vec4 finalColor() const { return color * materialColor; }
  void Visit(FieldVisitor& visitor) override;
};

}  // namespace engine
