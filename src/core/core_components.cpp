#include "core/core_components.h"

#include "core/finger/finger_components.h"
#include "core/nav/navigation.h"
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
}

}  // namespace engine
