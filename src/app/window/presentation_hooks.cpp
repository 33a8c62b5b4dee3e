/*
 * Keeps one shared set of hooks, built on the first call.
 */
#include "app/window/presentation_hooks.h"

namespace app {

PresentationHooks& Presentation() {
  static PresentationHooks hooks;
  return hooks;
}

}  // namespace app
