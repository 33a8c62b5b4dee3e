// Draws the UI items through Dear ImGui's draw lists, with DejaVu Sans at the exact pixel sizes
// that the labels need, so that text stays crisp at every window size.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/window/ui_items.h"

struct ImFont;
struct ImDrawList;

namespace app::window {

// The font atlas: one font per pixel size in use. A size that the atlas lacks makes it rebuild
// before the next ImGui frame (Prepare), never in the middle of one, and at most four times a
// second; meanwhile the nearest size stands in, scaled.
class FontCache {
 public:
  // path: a TrueType file; when it cannot be read, ImGui's own font stands in (scaled).
  explicit FontCache(const std::string& path);

  // Call between ImGui frames, after the renderer back end was initialised. overlaySize is the
  // debug overlay's font size in pixels; it becomes ImGui's default font. now: a clock in
  // seconds. Returns whether the atlas was rebuilt.
  bool Prepare(const std::vector<UiItem>& items, float overlaySize, double now);
  // The font built closest to pixelSize (exact once Prepare saw that size).
  ImFont* Get(float pixelSize) const;
  bool hasTrueType() const { return !ttf_.empty(); }
  std::size_t sizeCount() const { return fonts_.size(); }

 private:
  static int Key(float pixelSize);
  std::vector<unsigned char> ttf_;
  std::map<int, ImFont*> fonts_;
  int overlayKey_ = 0;
  double lastBuild_ = 0.0;
};

// Emits items into list. pixelsToImGui converts drawable pixels to ImGui's coordinates
// (1 / the framebuffer scale).
void PaintUi(const std::vector<UiItem>& items, const FontCache& fonts, ImDrawList& list, float pixelsToImGui);

}  // namespace app::window
