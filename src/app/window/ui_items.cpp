/*
 * Flattens the scene's canvases into one list of rectangles and labels, where later entries are
 * painted over earlier ones. CollectUi sorts the canvases and hands each enabled one to Walk,
 * which appends to the shared vector as it descends. EnlargeText and TopBarBottom work on the
 * finished list and need no scene.
 */
#include "app/window/ui_items.h"

#include <algorithm>
#include <cmath>

#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace app::window {
namespace {

void Walk(const engine::Transform& node, float screenHeight, bool dimmed, std::vector<UiItem>& out) {
  const engine::GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  // The flag is passed by value, so it reaches this button's own graphics and its descendants but
  // not its siblings.
  if (const auto* button = object.GetComponent<engine::Button>(); button && button->enabled() && !button->interactable)
    dimmed = true;
  if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
    const glm::vec2 centre = rect->screenCenter();
    const glm::vec2 half = glm::abs(rect->screenSize()) * 0.5f;
    UiItem base;
    // The flip swaps the vertical edges: with a screen height of 960, a centre at y 900 and half
    // height 50 give min.y 10 and max.y 110.
    base.min = {centre.x - half.x, screenHeight - (centre.y + half.y)};
    base.max = {centre.x + half.x, screenHeight - (centre.y - half.y)};
    const glm::vec4 tint = dimmed ? kDimmed : glm::vec4(1.0f);
    if (const auto* image = object.GetComponent<engine::Image>(); image && image->enabled()) {
      UiItem item = base;
      item.color = glm::clamp(image->color * tint, glm::vec4(0.0f), glm::vec4(1.0f));
      item.sprite = image->sprite;
      item.source = image;
      // A fully transparent image adds no item, but its text and children are still visited.
      if (item.color.w > 0.0f) out.push_back(std::move(item));
    }
    if (const auto* text = object.GetComponent<engine::Text>(); text && text->enabled() && !text->text.empty()) {
      UiItem item = base;
      item.kind = UiItem::Kind::Text;
      item.color = glm::clamp(text->color * tint, glm::vec4(0.0f), glm::vec4(1.0f));
      item.text = text->text;
      item.pixelSize = text->fontSize * engine::Canvas::ScaleFactor(object.scene().device()) * std::abs(node.lossyScale().y);
      item.alignment = text->alignment;
      item.source = text;
      if (item.color.w > 0.0f && item.pixelSize >= 1.0f) out.push_back(std::move(item));
    }
  }
  for (const engine::Transform* child : node.children())
    // A canvas nested in another is drawn with its own order, not again as part of its parent.
    if (!child->gameObject().GetComponent<engine::Canvas>()) Walk(*child, screenHeight, dimmed, out);
}

}  // namespace

std::vector<UiItem> CollectUi(const engine::Scene& scene, float screenHeight) {
  std::vector<engine::Canvas*> canvases = scene.FindObjectsOfType<engine::Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiItem> items;
  for (const engine::Canvas* canvas : canvases) {
    // A disabled canvas hides its subtree except nested canvases, which have their own turn in
    // this loop.
    if (!canvas->enabled()) continue;
    Walk(canvas->transform(), screenHeight, false, items);
  }
  return items;
}

void EnlargeText(std::vector<UiItem>& items, float factor) {
  for (UiItem& item : items)
    if (item.kind == UiItem::Kind::Text) item.pixelSize *= factor;
}

float TopBarBottom(const std::vector<UiItem>& items, float screenHeight) {
  float bottom = 0.0f;
  // At height 960 the limit is 240: an item from 10 to 110 counts, a full-screen backdrop does
  // not.
  for (const UiItem& item : items)
    if (item.min.y >= 0.0f && item.max.y <= screenHeight * 0.25f) bottom = std::max(bottom, item.max.y);
  return bottom;
}

}  // namespace app::window
