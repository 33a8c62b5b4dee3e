/*
 * Finds the topmost UI object at a screen position by wrapping it in a pointer record for the
 * engine's event system; only the position decides the hit, and a miss gives false with nullptr.
 */
#include "board/ui_raycast.h"

#include "core/ui/ui_raycast.h"

namespace game {

std::pair<bool, engine::GameObject*> UiRaycast::PointerIsOverUI(glm::vec2 screenPos) {
  engine::GameObject* hit = UIRaycast(ScreenPosToPointerData(screenPos));
  return {hit != nullptr, hit};
}

engine::Pointer UiRaycast::ScreenPosToPointerData(glm::vec2 screenPos) {
  engine::Pointer pointer;
  pointer.position = screenPos;
  pointer.startPosition = screenPos;
  return pointer;
}

engine::GameObject* UiRaycast::UIRaycast(const engine::Pointer& pointer) {
  return engine::EventSystem::Raycast(pointer.position).gameObject;
}

}  // namespace game
