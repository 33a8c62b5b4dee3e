// The game's lines in the window's debug overlay: each agent's state by name, and the running
// scene's service counts and queues.
#pragma once

namespace app {
void InstallGameDebugHooks();
}
