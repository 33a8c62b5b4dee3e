// The game's side of the window's feedback and sound: the wallet's balances and money label, the
// cashier, the gems in flight and the staff held, read from the running scene.
#pragma once

namespace app {
void InstallGamePresentationHooks();
}
