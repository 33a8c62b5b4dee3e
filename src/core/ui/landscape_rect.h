// An element's place on a landscape screen. The UI is laid out in a 1080 x 1920 portrait
// reference; a screen wider than tall is laid out in a 1920 x 1080 landscape reference instead,
// where an element with a LandscapeRect takes its anchor, offset and size from it (a board
// beside the view rather than under it). Elements without one keep their RectTransform's
// values in either reference, so that only the few elements that move need a second place.
#pragma once

#include <glm/glm.hpp>

#include "core/scene/component.h"

namespace engine {

class LandscapeRect final : public Component {
 public:
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};  // landscape reference pixels from the anchor
  glm::vec2 size{100.0f, 100.0f};    // landscape reference pixels

  void Visit(FieldVisitor& visitor) override;
};

}  // namespace engine
