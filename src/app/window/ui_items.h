// The screen's UI as a flat list of things to draw, in drawing order: the part of UI drawing
// that needs neither ImGui nor OpenGL, so that tests can check it.
//
// Canvases are taken by sortingOrder (ties in creation order) and walked depth first; an
// element draws its Image, then its Text. Rectangles are in drawable pixels with the origin at
// the top-left corner and y down, as the drawing layer wants them (the engine's are bottom-left
// with y up). Elements under a button that is not interactable come out dimmed; a button that a
// pointer holds down comes out pressed: a little lower and darker, with what is on it.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/ui/ui.h"

namespace engine {
class Scene;
}

namespace app::window {

struct UiItem {
  enum class Kind { Rect, Text };
  Kind kind = Kind::Rect;
  glm::vec2 min{0.0f};  // top-left corner
  glm::vec2 max{0.0f};  // bottom-right corner
  glm::vec4 color{1.0f};
  std::string sprite;      // Rect: the image's sprite name
  std::string text;        // Text
  float pixelSize = 0.0f;  // Text: the font's height in drawable pixels
  engine::Text::Alignment alignment = engine::Text::Alignment::Center;
  const engine::Component* source = nullptr;  // the Image or Text it was made from, if any
  bool pressed = false;                       // part of a button held down
};

// How much a non-interactable button's graphics are darkened and faded.
constexpr glm::vec4 kDimmed{0.55f, 0.55f, 0.55f, 0.7f};
// How a held button's graphics are darkened, and how far they sink (a share of half its height).
constexpr glm::vec4 kPressed{0.82f, 0.82f, 0.82f, 1.0f};
constexpr float kPressDepth = 0.08f;

// Every visible UI element of scene for a screen of the given height in pixels.
std::vector<UiItem> CollectUi(const engine::Scene& scene, float screenHeight);

// Labels drawn larger by factor (the larger-text setting); their boxes stay, and text that no
// longer fits wraps.
void EnlargeText(std::vector<UiItem>& items, float factor);

// The lowest edge (largest y) of the items that lie wholly in the top quarter of a screen of
// that height: where the HUD's top bar ends; 0 without any.
float TopBarBottom(const std::vector<UiItem>& items, float screenHeight);

}  // namespace app::window
