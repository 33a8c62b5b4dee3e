// The templates a scene has loaded, by name: each is loaded once per scene, and every reference
// to it gets the same object.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/scene/scene.h"

namespace engine::loading {

class TemplateCache final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Passive;
  explicit TemplateCache(Scene&) {}
  void Step(float) override {}
  std::map<std::string, Ref<GameObject>, std::less<>> templates;
};

}  // namespace engine::loading
