#include "core/ui/ui_raycast.h"

#include <algorithm>

#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/ui.h"

namespace engine {
namespace {

// Depth-first, in drawing order.
void CollectDrawOrder(Transform& node, std::vector<GameObject*>& out) {
  // An inactive object takes its whole subtree out of the ray cast.
  if (!node.gameObject().activeInHierarchy()) return;
  out.push_back(&node.gameObject());
  for (Transform* child : node.children()) CollectDrawOrder(*child, out);
}

bool IsTarget(const GameObject& o) {
  const auto* image = o.GetComponent<Image>();
  const auto* text = o.GetComponent<Text>();
  return (image && image->enabled() && image->raycastTarget) ||
         (text && text->enabled() && text->raycastTarget);
}

}  // namespace

std::vector<UiHit> UiRaycastAll(const Scene& scene, glm::vec2 point) {
  std::vector<Canvas*> canvases = scene.FindObjectsOfType<Canvas>();
  // The sort is stable, so canvases of equal sortingOrder keep the order in which the scene listed
  // them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<GameObject*> order;
  for (Canvas* c : canvases)
    if (c->enabled()) CollectDrawOrder(c->transform(), order);
  std::vector<UiHit> hits;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* o = *it;
    auto* rect = o->GetComponent<RectTransform>();
    // A failed test drops just this object: its children have entries of their own and can be hit
    // even outside their parent's rectangle.
    if (rect && rect->Contains(point) && IsTarget(*o)) hits.push_back(UiHit{o, rect});
  }
  return hits;
}

UiHit UiRaycast(const Scene& scene, glm::vec2 point) {
  auto hits = UiRaycastAll(scene, point);
  return hits.empty() ? UiHit{} : hits.front();
}

std::vector<UiHit> EventSystem::RaycastAll(glm::vec2 point) {
  const Scene* scene = Scene::Current();
  return scene ? UiRaycastAll(*scene, point) : std::vector<UiHit>{};
}

UiHit EventSystem::Raycast(glm::vec2 point) {
  const Scene* scene = Scene::Current();
  return scene ? UiRaycast(*scene, point) : UiHit{};
}

}  // namespace engine
