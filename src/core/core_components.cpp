#include "core/core_components.h"

#include "core/content/content_error.h"
#include "core/content/scene_loader.h"
#include "core/finger/finger_components.h"
#include "core/nav/navigation.h"
#include "core/scene/game_object.h"
#include "core/scene/registry.h"
#include "core/ui/settings_controls.h"
#include "core/ui/ui.h"

namespace engine {

void RegisterCoreComponents() {
  RegisterSceneComponents();
  RegisterUiComponents();
  RegisterSettingsControls();
  RegisterFingerComponents();
  RegisterNavigationComponents();
  // Navigation content that the mesh build cannot take, or that gives no walkable area, is
  // refused at load rather than crashing or stalling the scene.
  static bool checked = false;
  if (!checked) {
    checked = true;
    AddSceneCheck([](const Scene& scene, const std::string& file) {
      const GameObject* object = nullptr;
      const std::string problem = NavigationProblem(scene, object);
      if (problem.empty()) return;
      ContentLocation where;
      where.file = file;
      if (object) where.object = ObjectPath(*object);
      throw ContentError(where, problem);
    });
  }
}

}  // namespace engine
