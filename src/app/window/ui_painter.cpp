#include "app/window/ui_painter.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "app/window/ui_icons.h"

namespace app::window {
namespace {

// More sizes than this and the atlas keeps only those in use: a label whose size is tweened
// would otherwise grow the atlas without end.
constexpr std::size_t kMaxSizes = 24;
constexpr int kMinSize = 6, kMaxSize = 256;
constexpr double kRebuildInterval = 0.25;  // seconds

ImU32 ToColor(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The text broken into lines that fit width (at explicit line breaks and between words).
std::vector<std::pair<const char*, const char*>> WrapLines(const ImFont& font, float size, const std::string& text,
                                                           float width) {
  std::vector<std::pair<const char*, const char*>> lines;
  const char* p = text.c_str();
  const char* const end = p + text.size();
  const float scale = size / font.FontSize;
  while (p < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!lineEnd) lineEnd = end;
    const char* q = p;
    do {
      const char* wrap = width > 0.0f ? font.CalcWordWrapPositionA(scale, q, lineEnd, width) : lineEnd;
      if (wrap == q) {
        // A word wider than the box: break it after one character (UTF-8 continuation bytes
        // stay with their character).
        wrap = q + 1;
        while (wrap < lineEnd && (static_cast<unsigned char>(*wrap) & 0xC0) == 0x80) ++wrap;
      }
      if (wrap > lineEnd) wrap = lineEnd;
      const char* trimmed = wrap;
      while (trimmed > q && trimmed[-1] == ' ') --trimmed;
      lines.emplace_back(q, trimmed);
      q = wrap;
      while (q < lineEnd && *q == ' ') ++q;
    } while (q < lineEnd);
    p = lineEnd + 1;
    if (lineEnd + 1 == end) lines.emplace_back(end, end);  // a trailing break makes an empty line
  }
  return lines;
}

void PaintText(const UiItem& item, const ImFont& font, ImDrawList& list, float k) {
  const float size = item.pixelSize * k;
  const ImVec2 min(item.min.x * k, item.min.y * k), max(item.max.x * k, item.max.y * k);
  // Labels narrower than one glyph (or unsized) do not wrap.
  const float width = max.x - min.x;
  const auto lines = WrapLines(font, size, item.text, width >= size ? width : 0.0f);
  const float lineHeight = size;
  float y = std::round((min.y + max.y) * 0.5f - lineHeight * static_cast<float>(lines.size()) * 0.5f);
  const ImU32 color = ToColor(item.color);
  for (const auto& [begin, end] : lines) {
    const float w = font.CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
    float x = min.x;
    if (item.alignment == engine::Text::Alignment::Center) x = (min.x + max.x - w) * 0.5f;
    else if (item.alignment == engine::Text::Alignment::Right) x = max.x - w;
    if (begin != end) list.AddText(&font, size, ImVec2(std::round(x), y), color, begin, end);
    y += lineHeight;
  }
}

}  // namespace

FontCache::FontCache(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (file) ttf_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (ttf_.empty()) std::fprintf(stderr, "window: cannot read the font %s; using the built-in one\n", path.c_str());
}

int FontCache::Key(float pixelSize) {
  return std::clamp(static_cast<int>(std::lround(pixelSize)), kMinSize, kMaxSize);
}

bool FontCache::Prepare(const std::vector<UiItem>& items, float overlaySize, double now) {
  std::set<int> needed{Key(overlaySize)};
  for (const UiItem& item : items)
    if (item.kind == UiItem::Kind::Text) needed.insert(Key(item.pixelSize));
  bool missing = fonts_.empty() || Key(overlaySize) != overlayKey_;
  for (int key : needed) missing = missing || !fonts_.contains(key);
  if (!missing) return false;
  // A label whose scale is tweened wants a new size every frame: until the tween ends it is
  // drawn with the nearest size there is, and the atlas catches up a few times a second.
  if (!fonts_.empty() && Key(overlaySize) == overlayKey_ && now - lastBuild_ < kRebuildInterval) return false;
  lastBuild_ = now;

  std::set<int> keep = needed;
  for (const auto& entry : fonts_)
    if (keep.size() < kMaxSizes) keep.insert(entry.first);

  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  fonts_.clear();
  overlayKey_ = Key(overlaySize);
  std::vector<int> order{overlayKey_};  // the first font is ImGui's default: the overlay's
  for (int key : keep)
    if (key != overlayKey_) order.push_back(key);
  for (int key : order) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    config.OversampleH = 2;
    config.OversampleV = 1;
    ImFont* font = nullptr;
    if (!ttf_.empty()) {
      font = io.Fonts->AddFontFromMemoryTTF(ttf_.data(), static_cast<int>(ttf_.size()), static_cast<float>(key),
                                            &config);
    } else {
      config.SizePixels = static_cast<float>(key);
      font = io.Fonts->AddFontDefault(&config);
    }
    fonts_[key] = font;
  }
  io.Fonts->Build();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
  return true;
}

ImFont* FontCache::Get(float pixelSize) const {
  if (fonts_.empty()) return ImGui::GetFont();
  const int key = Key(pixelSize);
  auto it = fonts_.lower_bound(key);
  if (it == fonts_.end()) return std::prev(it)->second;
  if (it->first == key || it == fonts_.begin()) return it->second;
  const auto below = std::prev(it);
  return key - below->first < it->first - key ? below->second : it->second;
}

void PaintUi(const std::vector<UiItem>& items, const FontCache& fonts, ImDrawList& list, float k) {
  for (const UiItem& item : items) {
    if (item.kind == UiItem::Kind::Text) {
      PaintText(item, *fonts.Get(item.pixelSize), list, k);
      continue;
    }
    const ImVec2 min(item.min.x * k, item.min.y * k), max(item.max.x * k, item.max.y * k);
    if (PaintIcon(item.sprite, {min.x, min.y}, {max.x, max.y}, item.color, list)) continue;
    const ImU32 color = ToColor(item.color);
    // A few built-in sprites by name; any other sprite draws as its plain rectangle.
    const std::string sprite = Lower(item.sprite);
    const float shortSide = std::min(max.x - min.x, max.y - min.y);
    if (sprite.find("circle") != std::string::npos) {
      list.AddCircleFilled(ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f), shortSide * 0.5f, color);
    } else if (sprite.find("round") != std::string::npos) {
      list.AddRectFilled(min, max, color, shortSide * 0.25f);
    } else {
      list.AddRectFilled(min, max, color);
    }
  }
}

}  // namespace app::window
