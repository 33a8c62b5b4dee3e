// Draws the UI items through Dear ImGui's draw lists, with the game's font at the exact pixel sizes
// that the labels need, so that text stays crisp at every window size.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/window/ui_items.h"

struct ImFont;
struct ImDrawList;

namespace app::window {

// The fonts: one atlas and texture per pixel size in use, so that a size seen for the first
// time rasterises that size alone and never the others again. A size that is missing is built
// before the next ImGui frame (Prepare), never in the middle of one; sizes that come one after
// another (a label whose scale is tweened) are built at most four times a second, the nearest
// size standing in meanwhile, scaled.
class FontCache {
 public:
  // path: a TrueType file; when it cannot be read, ImGui's own font stands in (scaled).
  explicit FontCache(const std::string& path);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Call between ImGui frames, after the renderer back end was initialised. overlaySize is the
  // debug overlay's font size in pixels; it becomes ImGui's default font (ImGui's own atlas).
  // now: a clock in seconds. Returns whether a size was built.
  bool Prepare(const std::vector<UiItem>& items, float overlaySize, double now);
  // Builds these sizes now (before the first frame: the sizes the screen is known to need).
  void Preload(const std::vector<float>& pixelSizes);
  // The font built closest to pixelSize (exact once Prepare saw that size).
  ImFont* Get(float pixelSize) const;
  bool hasTrueType() const { return !ttf_.empty(); }
  std::size_t sizeCount() const { return sizes_.size(); }
  std::size_t textureBytes() const;  // of every size's texture

 private:
  struct Size;
  static int Key(float pixelSize);
  void BuildOverlayFont(int key);
  void BuildSize(int key);
  void DropUnused(const std::set<int>& needed);

  std::vector<unsigned char> ttf_;
  std::map<int, std::unique_ptr<Size>> sizes_;
  int overlayKey_ = 0;
  double lastBuild_ = -1e9;
  std::uint64_t prepares_ = 0;
};

// Emits items into list. pixelsToImGui converts drawable pixels to ImGui's coordinates
// (1 / the framebuffer scale).
void PaintUi(const std::vector<UiItem>& items, const FontCache& fonts, ImDrawList& list,
             float pixelsToImGui);

}  // namespace app::window
