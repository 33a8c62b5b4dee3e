// Registers every component type of the game with the component registry, once.
#pragma once

namespace game {
void RegisterGameComponents();
}
