/*
 * Flattens the scene's canvases into a list of images and texts in drawing order, later items over
 * earlier ones. CollectUi sorts the canvases and starts Walk at each enabled one; Walk goes down
 * the tree, handing the dimmed and pressed states from a button to what lies on it. Rectangles
 * come in with y upwards and leave with y downwards. EnlargeText and TopBarBottom work on the
 * finished list.
 */
#include "app/window/ui_items.h"

#include <algorithm>
#include <cmath>

#include "core/input/device.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace app::window {
namespace {

// Whether a pointer (the mouse's button or a finger) is held down inside the rectangle, in the
// engine's screen coordinates.
bool HeldOver(const engine::Device& device, glm::vec2 centre, glm::vec2 half) {
  // Edges count as inside. Points are compared in the engine's coordinates, before Walk flips y.
  const auto inside = [&](glm::vec2 p) {
    return glm::all(glm::lessThanEqual(glm::abs(p - centre), half));
  };
  if (device.hasMouse() && device.GetMouseButton(0) && inside(device.mousePosition())) return true;
  for (const engine::Touch& touch : device.touches())
    if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled &&
        inside(touch.position))
      return true;
  return false;
}

// press: how far down a pressed button's graphics are drawn, in pixels (0: not pressed).
void Walk(const engine::Transform& node, float screenHeight, bool dimmed, float press,
          std::vector<UiItem>& out) {
  const engine::GameObject& object = node.gameObject();
  // Leaves out the whole subtree.
  if (!object.activeInHierarchy()) return;
  const auto* button = object.GetComponent<engine::Button>();
  if (button && button->enabled() && !button->interactable) dimmed = true;
  if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
    const glm::vec2 centre = rect->screenCenter();
    const glm::vec2 half = glm::abs(rect->screenSize()) * 0.5f;
    // A button held down sinks a little and darkens, with what is on it.
    const bool pressed = button && button->enabled() && button->interactable && press == 0.0f &&
                         HeldOver(object.scene().device(), centre, half);
    // At least one pixel, so that even a tiny button visibly moves.
    if (pressed) press = std::max(1.0f, half.y * kPressDepth);
    UiItem base;
    // Flips y: on a screen 600 high, a centre at 550 with half height 20 gives min.y 30 and max.y
    // 70. Adding press to both moves the rectangle down without resizing it.
    base.min = {centre.x - half.x, screenHeight - (centre.y + half.y) + press};
    base.max = {centre.x + half.x, screenHeight - (centre.y - half.y) + press};
    base.pressed = press > 0.0f;
    // Dimming wins over pressing.
    const glm::vec4 tint = dimmed ? kDimmed : press > 0.0f ? kPressed : glm::vec4(1.0f);
    if (const auto* image = object.GetComponent<engine::Image>(); image && image->enabled()) {
      UiItem item = base;
      item.color = glm::clamp(image->color * tint, glm::vec4(0.0f), glm::vec4(1.0f));
      item.sprite = image->sprite;
      item.source = image;
      // Fully transparent items are dropped, but their children are still walked.
      if (item.color.w > 0.0f) out.push_back(std::move(item));
    }
    if (const auto* text = object.GetComponent<engine::Text>();
        text && text->enabled() && !text->text.empty()) {
      UiItem item = base;
      item.kind = UiItem::Kind::Text;
      item.color = glm::clamp(text->color * tint, glm::vec4(0.0f), glm::vec4(1.0f));
      item.text = text->text;
      // The font size follows the canvas scale and the node's own vertical scale; abs keeps a
      // mirrored node's text at a positive size.
      item.pixelSize = text->fontSize * engine::Canvas::ScaleFactor(object.scene().device()) *
                       std::abs(node.lossyScale().y);
      item.alignment = text->alignment;
      item.source = text;
      if (item.color.w > 0.0f && item.pixelSize >= 1.0f) out.push_back(std::move(item));
    }
  }
  for (const engine::Transform* child : node.children())
    // A canvas nested in another is drawn with its own order, not again as part of its parent.
    if (!child->gameObject().GetComponent<engine::Canvas>())
      Walk(*child, screenHeight, dimmed, press, out);
}

}  // namespace

std::vector<UiItem> CollectUi(const engine::Scene& scene, float screenHeight) {
  std::vector<engine::Canvas*> canvases = scene.FindObjectsOfType<engine::Canvas>();
  // Stable, so canvases of equal order keep the order in which the scene returned them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const engine::Canvas* a, const engine::Canvas* b) {
                     return a->sortingOrder < b->sortingOrder;
                   });
  std::vector<UiItem> items;
  for (const engine::Canvas* canvas : canvases) {
    if (!canvas->enabled()) continue;
    // A nested canvas starts afresh here too, without the dimming or press of a button above it.
    Walk(canvas->transform(), screenHeight, false, 0.0f, items);
  }
  return items;
}

// Changes only the font size, not the rectangles. Calls add up: 1.5 twice gives 2.25.
void EnlargeText(std::vector<UiItem>& items, float factor) {
  for (UiItem& item : items)
    if (item.kind == UiItem::Kind::Text) item.pixelSize *= factor;
}

// The lowest edge among items lying wholly in the top quarter, or 0 if there are none. At height
// 800 an item from 10 to 90 counts, while one reaching 210 does not.
float TopBarBottom(const std::vector<UiItem>& items, float screenHeight) {
  float bottom = 0.0f;
  for (const UiItem& item : items)
    if (item.min.y >= 0.0f && item.max.y <= screenHeight * 0.25f)
      bottom = std::max(bottom, item.max.y);
  return bottom;
}

}  // namespace app::window
