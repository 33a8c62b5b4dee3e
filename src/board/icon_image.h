// A board icon's picture for one level: a named sprite and its tint (the UI draws the sprite
// tinted). The level itself shows as a number beside the colour, on the icon's level label.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "core/scene/fields.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct IconImage {
  std::string sprite;
  glm::vec4 color{1.0f};
  void Visit(engine::FieldVisitor& v) {
    v.Field("sprite", sprite);
    v.Field("color", color);
  }
};

// Sets image to the entry for level (levels past the last entry, and 6 and up, show the last
// one) and label to the level's number (empty for level 0). Either may be null.
void ShowLevelImage(const std::vector<IconImage>& images, int level, engine::Image* image,
                    engine::Text* label);

}  // namespace game
