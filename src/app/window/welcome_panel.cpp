/*
 * Builds the welcome-back panel as plain UI items, appended to the list that the rest of the
 * screen's UI is already in. Positions are written in reference pixels from the panel's corner,
 * then scaled and centred for the actual screen. List order is drawing order, so the backdrop
 * comes first and each caption follows the shape it lies on. The panel's and button's rectangles
 * also go out in window pixels, which the window loop tests clicks and touches against.
 */
#include "app/window/welcome_panel.h"

#include <algorithm>
#include <cmath>

#include "app/window/feedback.h"
#include "core/ui/ui.h"

namespace app::window {
namespace {

// Alpha stays above the 0.85 that CastsShadow in the painter asks for, so the panel gets its soft
// shadow.
const glm::vec4 kPanel{0.16f, 0.2f, 0.3f, 0.97f};
const glm::vec4 kGold{0.98f, 0.8f, 0.15f, 1.0f};
const glm::vec4 kGemBlue{0.3f, 0.9f, 1.0f, 1.0f};
const glm::vec4 kWhite{1.0f};
const glm::vec4 kSoft{0.8f, 0.84f, 0.9f, 1.0f};

// The panel is laid out in reference pixels (a 1080 x 1920 portrait screen, or the 1920 x 1080
// landscape one: it fits either), centred.
constexpr glm::vec2 kSize{900.0f, 1040.0f};

UiItem Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color, const std::string& sprite) {
  UiItem item;
  item.min = min;
  item.max = max;
  item.color = color;
  item.sprite = sprite;
  return item;
}

// The box and size must already be in drawable pixels: callers scale the size by s themselves,
// since at() converts only points. The source stays null, so PaintUi cannot take the label for a
// staff picture's level badge.
UiItem Label(const std::string& text, glm::vec2 min, glm::vec2 max, float size, glm::vec4 color,
             engine::Text::Alignment alignment = engine::Text::Alignment::Center) {
  UiItem item;
  item.kind = UiItem::Kind::Text;
  item.text = text;
  item.min = min;
  item.max = max;
  item.pixelSize = size;
  item.color = color;
  item.alignment = alignment;
  return item;
}

}  // namespace

// Rounds down and drops the smaller unit: 7500 s gives 2 h and 300 / 60 = 5 min, 59.9 s gives "59
// s", and a negative time gives "0 s".
std::string AwayDuration(double seconds) {
  const long long whole = std::max(0LL, static_cast<long long>(std::floor(seconds)));
  const long long hours = whole / 3600, minutes = whole % 3600 / 60;
  if (hours > 0) return std::to_string(hours) + " h " + std::to_string(minutes) + " min";
  if (minutes > 0) return std::to_string(minutes) + " min";
  return std::to_string(whole) + " s";
}

void AddWelcomePanel(const WelcomeBack& back, glm::vec2 screen, float toWindow,
                     std::vector<UiItem>& items, PanelPlace& place) {
  // Scaled as the canvas is, so that on a landscape screen it is as large as the UI around it.
  const glm::vec2 reference = screen.x > screen.y ? engine::Canvas::kLandscapeReferenceSize
                                                  : engine::Canvas::kReferenceSize;
  // The smaller ratio keeps the whole panel on the screen. With a 1080 x 1920 reference, a 540 x
  // 960 screen gives s = 0.5, a 450 x 520 panel and top = (180, 220).
  const float s = std::min(screen.x / reference.x, screen.y / reference.y);
  const glm::vec2 size = kSize * s,
                  top = glm::vec2((screen.x - size.x) * 0.5f, (screen.y - size.y) * 0.5f);
  // A point of the panel in reference pixels from its top-left corner.
  const auto at = [&](float x, float y) { return top + glm::vec2(x, y) * s; };
  items.push_back(Rect({0.0f, 0.0f}, screen, {0.0f, 0.0f, 0.0f, 0.55f}, ""));
  items.push_back(Rect(top, top + size, kPanel, "panel"));
  items.push_back(Label("Welcome back!", at(40, 40), at(860, 150), 84.0f * s, kWhite));
  // The box is 120 reference pixels high, room for two lines of 44 if the sentence wraps.
  items.push_back(Label(
      "You were away " + AwayDuration(back.awaySeconds) + ". Your restaurant earned:", at(60, 160),
      at(840, 280), 44.0f * s, kSoft));
  items.push_back(Rect(at(170, 320), at(290, 440), kGold, "coin"));
  items.push_back(Label(CreditText(static_cast<float>(back.money)), at(320, 310), at(860, 450),
                        120.0f * s, kGold, engine::Text::Alignment::Left));
  items.push_back(Rect(at(170, 490), at(290, 610), kGemBlue, "gem"));
  items.push_back(Label(CreditText(back.gems), at(320, 480), at(860, 620), 120.0f * s, kGemBlue,
                        engine::Text::Alignment::Left));
  items.push_back(Label(std::to_string(back.customers) +
                            (back.customers == 1 ? " customer" : " customers") + " served",
                        at(60, 660), at(840, 760), 56.0f * s, kWhite));
  const glm::vec2 buttonMin = at(150, 820), buttonMax = at(750, 990);
  items.push_back(Rect(buttonMin, buttonMax, kCollectColour, "round"));
  items.push_back(Label("Collect", buttonMin, buttonMax, 84.0f * s, kWhite));
  // Must match what was just drawn, so it is refilled whenever the panel is collected, also after
  // a resize.
  place = {top.x * toWindow,
           top.y * toWindow,
           (top.x + size.x) * toWindow,
           (top.y + size.y) * toWindow,
           buttonMin.x * toWindow,
           buttonMin.y * toWindow,
           buttonMax.x * toWindow,
           buttonMax.y * toWindow};
}

}  // namespace app::window
