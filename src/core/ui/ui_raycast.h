// The UI ray cast: which elements of the screen's UI lie under a screen position.
//
// Only active elements count whose Image or Text is enabled and a ray-cast target; the topmost
// (drawn last) comes first.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class RectTransform;
class Scene;

struct UiHit {
  GameObject* gameObject = nullptr;
  RectTransform* rect = nullptr;
};

// Every element under the screen point, topmost first, and the topmost one (if any).
std::vector<UiHit> UiRaycastAll(const Scene& scene, glm::vec2 screenPoint);
UiHit UiRaycast(const Scene& scene, glm::vec2 screenPoint);

// The same on the current scene, for game code.
class EventSystem {
 public:
  static std::vector<UiHit> RaycastAll(glm::vec2 screenPoint);
  static UiHit Raycast(glm::vec2 screenPoint);
};

}  // namespace engine
