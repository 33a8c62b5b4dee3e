#include "core/core_components.h"

#include "core/finger/finger_components.h"
#include "core/nav/navigation.h"
#include "core/scene/registry.h"
#include "core/ui/ui.h"

namespace engine {

void RegisterCoreComponents() {
  RegisterSceneComponents();
  RegisterUiComponents();
  RegisterFingerComponents();
  RegisterNavigationComponents();
}

}  // namespace engine
