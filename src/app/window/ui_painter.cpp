#include "app/window/ui_painter.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "app/window/gl.h"
#include "app/window/ui_icons.h"
#include "core/scene/component.h"
#include "core/scene/transform.h"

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
std::vector<std::pair<const char*, const char*>> WrapLines(const ImFont& font, float size,
                                                           const std::string& text, float width) {
  std::vector<std::pair<const char*, const char*>> lines;
  const char* p = text.c_str();
  const char* const end = p + text.size();
  const float scale = size / font.FontSize;
  while (p < end) {
    const char* lineEnd =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!lineEnd) lineEnd = end;
    const char* q = p;
    do {
      const char* wrap =
          width > 0.0f ? font.CalcWordWrapPositionA(scale, q, lineEnd, width) : lineEnd;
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
  float y =
      std::round((min.y + max.y) * 0.5f - lineHeight * static_cast<float>(lines.size()) * 0.5f);
  const ImU32 color = ToColor(item.color);
  for (const auto& [begin, end] : lines) {
    const float w = font.CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
    float x = min.x;
    if (item.alignment == engine::Text::Alignment::Center)
      x = (min.x + max.x - w) * 0.5f;
    else if (item.alignment == engine::Text::Alignment::Right)
      x = max.x - w;
    if (begin != end) list.AddText(&font, size, ImVec2(std::round(x), y), color, begin, end);
    y += lineHeight;
  }
}

}  // namespace

struct FontCache::Size {
  ImFontAtlas atlas;
  ImFont* font = nullptr;
  unsigned texture = 0;
  std::size_t bytes = 0;
  std::uint64_t lastUsed = 0;  // the Prepare call that last needed it
  ~Size() { glDeleteTextures(1, &texture); }
};

FontCache::FontCache(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (file) ttf_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (ttf_.empty())
    std::fprintf(stderr, "window: cannot read the font %s; using the built-in one\n", path.c_str());
}

FontCache::~FontCache() = default;

int FontCache::Key(float pixelSize) {
  return std::clamp(static_cast<int>(std::lround(pixelSize)), kMinSize, kMaxSize);
}

namespace {

ImFont* AddFont(ImFontAtlas& atlas, std::vector<unsigned char>& ttf, int key) {
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;
  // Sideways oversampling sharpens small text; from about 30 pixels up it shows no difference
  // and would double the texture.
  config.OversampleH = key < 30 ? 2 : 1;
  config.OversampleV = 1;
  if (ttf.empty()) {
    config.SizePixels = static_cast<float>(key);
    return atlas.AddFontDefault(&config);
  }
  return atlas.AddFontFromMemoryTTF(ttf.data(), static_cast<int>(ttf.size()),
                                    static_cast<float>(key), &config);
}

}  // namespace

void FontCache::BuildOverlayFont(int key) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  AddFont(*io.Fonts, ttf_, key);
  io.Fonts->Build();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
  io.Fonts->ClearTexData();  // uploaded: the processor's copy is not needed again
  overlayKey_ = key;
}

void FontCache::BuildSize(int key) {
  auto size = std::make_unique<Size>();
  size->font = AddFont(size->atlas, ttf_, key);
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  size->atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGenTextures(1, &size->texture);
  glBindTexture(GL_TEXTURE_2D, size->texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  size->atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(size->texture)));
  size->atlas.ClearTexData();
  size->bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  size->lastUsed = prepares_;
  sizes_[key] = std::move(size);
}

// Past kMaxSizes, the sizes longest unused go (never one needed now).
void FontCache::DropUnused(const std::set<int>& needed) {
  while (sizes_.size() > kMaxSizes) {
    auto oldest = sizes_.end();
    for (auto it = sizes_.begin(); it != sizes_.end(); ++it)
      if (!needed.contains(it->first) &&
          (oldest == sizes_.end() || it->second->lastUsed < oldest->second->lastUsed))
        oldest = it;
    if (oldest == sizes_.end()) return;
    sizes_.erase(oldest);
  }
}

void FontCache::Preload(const std::vector<float>& pixelSizes) {
  for (float pixelSize : pixelSizes)
    if (const int key = Key(pixelSize); !sizes_.contains(key)) BuildSize(key);
}

bool FontCache::Prepare(const std::vector<UiItem>& items, float overlaySize, double now) {
  ++prepares_;
  if (Key(overlaySize) != overlayKey_) BuildOverlayFont(Key(overlaySize));
  std::set<int> needed;
  for (const UiItem& item : items)
    if (item.kind == UiItem::Kind::Text) needed.insert(Key(item.pixelSize));
  std::vector<int> missing;
  for (int key : needed) {
    if (auto it = sizes_.find(key); it != sizes_.end())
      it->second->lastUsed = prepares_;
    else
      missing.push_back(key);
  }
  if (missing.empty()) return false;
  // A label whose scale is tweened wants a new size every frame: until the tween ends it is
  // drawn with the nearest size there is, and the sizes catch up a few times a second.
  if (!sizes_.empty() && now - lastBuild_ < kRebuildInterval) return false;
  lastBuild_ = now;
  for (int key : missing) BuildSize(key);
  DropUnused(needed);
  return true;
}

ImFont* FontCache::Get(float pixelSize) const {
  if (sizes_.empty()) return ImGui::GetFont();
  const int key = Key(pixelSize);
  auto it = sizes_.lower_bound(key);
  if (it == sizes_.end()) return std::prev(it)->second->font;
  if (it->first == key || it == sizes_.begin()) return it->second->font;
  const auto below = std::prev(it);
  return key - below->first < it->first - key ? below->second->font : it->second->font;
}

std::size_t FontCache::textureBytes() const {
  std::size_t bytes = 0;
  for (const auto& entry : sizes_) bytes += entry.second->bytes;
  return bytes;
}

namespace {

// Rounded shapes that stand off the screen: panels, tiles and buttons big enough to cast a
// shadow, opaque, and not held down (a pressed button lies flat).
bool CastsShadow(const UiItem& item, const std::string& sprite, float shortSide) {
  const bool rounded = sprite == "round" || sprite == "panel" || IsStaffPicture(sprite);
  return rounded && !item.pressed && item.color.w > 0.85f && shortSide >= 24.0f;
}

// A staff picture's level number, in a round badge at the tile's lower right.
void PaintLevelBadge(const UiItem& item, const ImFont& font, ImDrawList& list, float k) {
  const float side = std::min(item.max.x - item.min.x, item.max.y - item.min.y) * k;
  const float r = side * 0.22f;
  const ImVec2 centre(item.max.x * k - r * 0.9f, item.max.y * k - r * 0.9f);
  list.AddCircleFilled(centre, r * 1.08f,
                       ToColor(glm::vec4(0.0f, 0.0f, 0.0f, 0.25f * item.color.w)));
  list.AddCircleFilled(centre, r, ToColor(glm::vec4(1.0f, 1.0f, 1.0f, item.color.w)));
  UiItem badge = item;
  badge.min = glm::vec2(centre.x - r, centre.y - r) / k;
  badge.max = glm::vec2(centre.x + r, centre.y + r) / k;
  badge.pixelSize = std::min(item.pixelSize, r * 1.3f / k);
  badge.alignment = engine::Text::Alignment::Center;
  PaintText(badge, font, list, k);
}

}  // namespace

void PaintUi(const std::vector<UiItem>& items, const FontCache& fonts, ImDrawList& list, float k) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const UiItem& item = items[i];
    if (item.kind == UiItem::Kind::Text) {
      // Each size has a texture of its own: the text binds it, the shapes after it ImGui's.
      ImFont& font = *fonts.Get(item.pixelSize);
      list.PushTextureID(font.ContainerAtlas->TexID);
      // The level number of a staff picture: its text is a child of the picture.
      const UiItem* picture = i > 0 ? &items[i - 1] : nullptr;
      const bool onPicture = picture && picture->kind == UiItem::Kind::Rect &&
                             IsStaffPicture(picture->sprite) && picture->source && item.source &&
                             item.source->transform().parent() == &picture->source->transform();
      if (onPicture)
        PaintLevelBadge(item, font, list, k);
      else
        PaintText(item, font, list, k);
      list.PopTextureID();
      continue;
    }
    const ImVec2 min(item.min.x * k, item.min.y * k), max(item.max.x * k, item.max.y * k);
    const std::string sprite = Lower(item.sprite);
    const float shortSide = std::min(max.x - min.x, max.y - min.y);
    if (CastsShadow(item, sprite, shortSide))
      PaintSoftShadow({min.x, min.y}, {max.x, max.y}, shortSide * 0.25f, item.color.w, list);
    if (PaintIcon(item.sprite, {min.x, min.y}, {max.x, max.y}, item.color, list)) continue;
    const ImU32 color = ToColor(item.color);
    // A few built-in sprites by name; any other sprite draws as its plain rectangle.
    if (sprite.find("circle") != std::string::npos) {
      list.AddCircleFilled(ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f), shortSide * 0.5f,
                           color);
    } else if (sprite.find("round") != std::string::npos) {
      list.AddRectFilled(min, max, color, shortSide * 0.25f);
    } else {
      list.AddRectFilled(min, max, color);
    }
  }
}

}  // namespace app::window
