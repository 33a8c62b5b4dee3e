// The save keys that content gives the records it keeps: a board cell's (slotKey), a station
// roster's (myKey) and an unlock slot's (key). Two objects on one key overwrite each other's
// record, so that staff or unlocks are lost at the next start; an empty key shares the one store
// name with every other empty key. A scene that has either is refused, naming both objects.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace game {

// The scene check: throws ContentError at the first empty key, or at the second of two objects
// whose records would share a store name.
void CheckSaveKeys(const engine::Scene& scene, const std::string& file);

}  // namespace game
