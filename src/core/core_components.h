// Registers every component type of the engine layer (objects and scenes, UI, navigation) and
// the systems every scene gets. Called once at start-up, before any scene file is loaded.
#pragma once

namespace engine {

void RegisterCoreComponents();

}  // namespace engine
