// The board's UI hit test at a screen position (pixels, origin bottom-left): the topmost UI
// element there, by the UI ray cast's rules (core/ui/ui_raycast.h).
#pragma once

#include <utility>

#include <glm/glm.hpp>

#include "core/ui/pointer.h"

namespace engine {
class GameObject;
}

namespace game {

class UiRaycast {
 public:
  // Whether a UI element lies under screenPos on the current scene, and the topmost one.
  static std::pair<bool, engine::GameObject*> PointerIsOverUI(glm::vec2 screenPos);
  // A pointer record at screenPos, as the UI ray cast takes it.
  static engine::Pointer ScreenPosToPointerData(glm::vec2 screenPos);
  // The topmost UI element under the pointer's position, or nullptr.
  static engine::GameObject* UIRaycast(const engine::Pointer& pointer);
};

}  // namespace game
