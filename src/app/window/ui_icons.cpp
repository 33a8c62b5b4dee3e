#include "app/window/ui_icons.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

#include <imgui.h>

namespace app::window {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Circles take as many segments as their radius needs for an edge within ImGui's tolerance of
// a fraction of a pixel: a fixed count would spend triangles on small icons (a flying coin),
// which a software renderer sets up one by one.
constexpr int kAutoSegments = 0;

// Clamped first, so a colour outside 0 to 1 cannot spoil the packed bytes.
ImU32 Color(glm::vec4 c) {
  const glm::vec4 k = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
  return ImGui::ColorConvertFloat4ToU32(ImVec4(k.x, k.y, k.z, k.w));
}

// The colour made lighter (amount > 0, towards white) or darker (< 0, towards black).
glm::vec4 Shade(glm::vec4 c, float amount) {
  const glm::vec3 target = amount > 0.0f ? glm::vec3(1.0f) : glm::vec3(0.0f);
  // A channel of 0.4 becomes 0.61 at an amount of 0.35 and 0.26 at -0.35. Alpha is kept, so a
  // faded icon fades in all its tones.
  return {glm::mix(glm::vec3(c), target, std::abs(amount)), c.w};
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 can be in a plain char.
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

void Coin(ImVec2 c, float r, glm::vec4 color, ImDrawList& list) {
  list.AddCircleFilled(c, r, Color(Shade(color, -0.35f)), kAutoSegments);
  list.AddCircleFilled(ImVec2(c.x, c.y - r * 0.04f), r * 0.86f, Color(color), kAutoSegments);
  list.AddCircle(c, r * 0.62f, Color(Shade(color, -0.25f)), kAutoSegments,
                 std::max(1.0f, r * 0.08f));
  // a stamped bar in the middle and a glint at the top left
  list.AddRectFilled(ImVec2(c.x - r * 0.1f, c.y - r * 0.34f),
                     ImVec2(c.x + r * 0.1f, c.y + r * 0.34f), Color(Shade(color, -0.25f)),
                     r * 0.05f);
  list.AddCircleFilled(ImVec2(c.x - r * 0.42f, c.y - r * 0.42f), r * 0.14f,
                       Color(Shade(color, 0.6f)), kAutoSegments);
}

void Gem(ImVec2 min, ImVec2 max, glm::vec4 color, ImDrawList& list) {
  const float w = max.x - min.x, h = max.y - min.y;
  const auto at = [&](float u, float v) { return ImVec2(min.x + u * w, min.y + v * h); };
  // The outline: a flat table, the crown's shoulders, the pavilion's point.
  const ImVec2 tl = at(0.3f, 0.12f), tr = at(0.7f, 0.12f), l = at(0.04f, 0.38f),
               r = at(0.96f, 0.38f), bottom = at(0.5f, 0.94f);
  const ImVec2 ml = at(0.36f, 0.38f), mr = at(0.64f, 0.38f);
  list.AddTriangleFilled(l, bottom, ml, Color(Shade(color, -0.3f)));
  list.AddTriangleFilled(ml, bottom, mr, Color(color));
  list.AddTriangleFilled(mr, bottom, r, Color(Shade(color, -0.45f)));
  list.AddTriangleFilled(tl, l, ml, Color(Shade(color, 0.35f)));
  list.AddQuadFilled(tl, ml, mr, tr, Color(Shade(color, 0.55f)));
  list.AddTriangleFilled(tr, mr, r, Color(Shade(color, 0.15f)));
  const std::array<ImVec2, 6> outline{tl, tr, r, bottom, l, tl};
  list.AddPolyline(outline.data(), static_cast<int>(outline.size()), Color(Shade(color, -0.6f)), 0,
                   std::max(1.0f, w * 0.03f));
}

void Gear(ImVec2 c, float r, glm::vec4 color, ImDrawList& list) {
  const ImU32 fill = Color(color);
  constexpr int kTeeth = 8;
  for (int i = 0; i < kTeeth; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kTeeth;
    const ImVec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
    const float inner = r * 0.6f, outer = r, half = r * 0.16f;
    list.AddQuadFilled(ImVec2(c.x + d.x * inner - n.x * half, c.y + d.y * inner - n.y * half),
                       ImVec2(c.x + d.x * outer - n.x * half, c.y + d.y * outer - n.y * half),
                       ImVec2(c.x + d.x * outer + n.x * half, c.y + d.y * outer + n.y * half),
                       ImVec2(c.x + d.x * inner + n.x * half, c.y + d.y * inner + n.y * half),
                       fill);
  }
  list.AddCircleFilled(c, r * 0.72f, fill, kAutoSegments);
  list.AddCircleFilled(c, r * 0.3f, Color(Shade(color, -0.7f)), kAutoSegments);
}

void Panel(ImVec2 min, ImVec2 max, glm::vec4 color, ImDrawList& list) {
  const float rounding = std::min(max.x - min.x, max.y - min.y) * 0.12f;
  list.AddRectFilled(min, max, Color(color), rounding);
  const float frame = std::clamp(std::min(max.x - min.x, max.y - min.y) * 0.03f, 1.5f, 5.0f);
  list.AddRect(ImVec2(min.x + frame * 0.5f, min.y + frame * 0.5f),
               ImVec2(max.x - frame * 0.5f, max.y - frame * 0.5f), Color(Shade(color, 0.35f)),
               rounding, 0, frame);
}

void Toggle(ImVec2 min, ImVec2 max, glm::vec4 color, bool on, ImDrawList& list) {
  const float h = max.y - min.y, r = h * 0.5f;
  const glm::vec4 track = on ? color : glm::vec4(0.45f, 0.45f, 0.5f, color.w);
  list.AddRectFilled(min, max, Color(track), r);
  // The knob's centre lies one end radius from the edge. In a track 100 x 40 starting at 0 it is
  // at 80 when on and 20 when off.
  const float x = on ? max.x - r : min.x + r;
  list.AddCircleFilled(ImVec2(x, min.y + r), r * 0.8f, Color(glm::vec4(1.0f, 1.0f, 1.0f, color.w)),
                       kAutoSegments);
}

// A staff member's picture on its level's tile: head and shoulders in a light shade of the
// colour, the chef under a tall white hat, the waiter with dark hair and a bow tie; "staff" has
// neither (the icon carried off the board, whichever kind it is).
void StaffPicture(ImVec2 min, ImVec2 max, glm::vec4 color, const std::string& kind,
                  ImDrawList& list) {
  const float w = max.x - min.x, h = max.y - min.y, s = std::min(w, h);
  const auto at = [&](float u, float v) { return ImVec2(min.x + u * w, min.y + v * h); };
  list.AddRectFilled(min, max, Color(color), s * 0.25f);
  list.AddRectFilled(at(0.08f, 0.06f), at(0.92f, 0.5f), Color(Shade(color, 0.18f)),
                     s * 0.2f);  // a sheen
  const float alpha = color.w;
  const glm::vec4 coat = Shade(color, 0.55f), skin{0.96f, 0.8f, 0.66f, alpha},
                  dark{0.2f, 0.16f, 0.14f, alpha};
  // shoulders: a rounded block cut off by the tile's bottom edge
  list.AddRectFilled(at(0.2f, 0.7f), at(0.8f, 0.97f), Color(coat), s * 0.18f,
                     ImDrawFlags_RoundCornersTop);
  const ImVec2 head = at(0.5f, 0.52f);
  list.AddCircleFilled(head, s * 0.19f, Color(skin), kAutoSegments);
  if (kind == "chef") {
    const glm::vec4 white{1.0f, 1.0f, 1.0f, alpha};
    list.AddRectFilled(at(0.36f, 0.24f), at(0.64f, 0.36f), Color(white), s * 0.02f);
    for (float u : {0.38f, 0.5f, 0.62f})
      list.AddCircleFilled(at(u, 0.2f), s * 0.11f, Color(white), kAutoSegments);
    list.AddRectFilled(at(0.43f, 0.71f), at(0.57f, 0.78f),
                       Color(glm::vec4(0.14f, 0.2f, 0.42f, alpha)), s * 0.02f);
  } else if (kind == "waiter") {
    list.AddCircleFilled(at(0.5f, 0.42f), s * 0.17f, Color(dark), kAutoSegments);
    list.AddCircleFilled(at(0.5f, 0.55f), s * 0.17f, Color(skin), kAutoSegments);
    list.AddTriangleFilled(at(0.5f, 0.75f), at(0.4f, 0.7f), at(0.4f, 0.8f), Color(dark));
    list.AddTriangleFilled(at(0.5f, 0.75f), at(0.6f, 0.8f), at(0.6f, 0.7f), Color(dark));
  }
}

}  // namespace

void PaintSoftShadow(glm::vec2 min, glm::vec2 max, float rounding, float alpha, ImDrawList& list) {
  // A band under the bottom edge that fades out downwards, and a thinner one down the right
  // side: a shadow with a soft edge that fills only the few pixels it darkens, never the area
  // behind the shape (a software renderer pays for every blended pixel).
  const float drop = std::max(2.0f, (max.y - min.y) * 0.07f);
  const float inset = std::min(rounding, (max.x - min.x) * 0.5f) * 0.6f;
  const ImU32 dark = Color(glm::vec4(0.0f, 0.0f, 0.0f, alpha * 0.28f));
  const ImU32 clear = Color(glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
  list.AddRectFilledMultiColor(ImVec2(min.x + inset, max.y - drop * 0.25f),
                               ImVec2(max.x - inset, max.y + drop), dark, dark, clear, clear);
  list.AddRectFilledMultiColor(ImVec2(max.x - drop * 0.25f, min.y + inset + drop * 0.5f),
                               ImVec2(max.x + drop * 0.6f, max.y - inset), dark, clear, clear,
                               dark);
}

bool IsStaffPicture(const std::string& sprite) {
  const std::string name = Lower(sprite);
  return name == "chef" || name == "waiter" || name == "staff";
}

bool PaintIcon(const std::string& sprite, glm::vec2 min, glm::vec2 max, glm::vec4 color,
               ImDrawList& list) {
  const std::string name = Lower(sprite);
  const ImVec2 lo(min.x, min.y), hi(max.x, max.y);
  const ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
  const float radius = std::min(max.x - min.x, max.y - min.y) * 0.5f;
  if (name == "coin")
    Coin(centre, radius, color, list);
  else if (name == "gem")
    Gem(lo, hi, color, list);
  else if (name == "gear")
    Gear(centre, radius, color, list);
  else if (name == "panel")
    Panel(lo, hi, color, list);
  else if (name == "toggle_on")
    Toggle(lo, hi, color, true, list);
  else if (name == "toggle_off")
    Toggle(lo, hi, color, false, list);
  else if (IsStaffPicture(name))
    StaffPicture(lo, hi, color, name, list);
  else
    return false;
  return true;
}

}  // namespace app::window
