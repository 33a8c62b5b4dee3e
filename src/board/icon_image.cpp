#include "board/icon_image.h"

#include <algorithm>
#include <string>

#include "core/ui/ui.h"

namespace game {

void ShowLevelImage(const std::vector<IconImage>& images, int level, engine::Image* image,
                    engine::Text* label) {
  if (image && !images.empty()) {
    const int last = std::min(static_cast<int>(images.size()) - 1, 6);
    const IconImage& entry = images[static_cast<std::size_t>(std::clamp(level, 0, last))];
    image->sprite = entry.sprite;
    image->color = entry.color;
  }
  // The true level, also above 6: two icons that merge must read alike.
  if (label) label->text = level > 0 ? std::to_string(level) : std::string();
}

}  // namespace game
