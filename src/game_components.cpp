#include "game_components.h"

#include "core/registry.h"

namespace game {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreComponents();
}

}  // namespace game
