// A UI element for test scenes: an object under parent with a RectTransform.
#pragma once

#include <glm/glm.hpp>

#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/ui/ui.h"

namespace test {

inline engine::GameObject& UiElement(engine::Scene& scene, const char* name,
                                     engine::Transform& parent, glm::vec2 anchor,
                                     glm::vec2 position, glm::vec2 size) {
  auto& o = scene.CreateObject(name, &parent);
  auto& r = o.AddComponent<engine::RectTransform>();
  r.anchor = anchor;
  r.anchoredPosition = position;
  r.size = size;
  return o;
}

}  // namespace test
