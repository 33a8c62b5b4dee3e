/*
 * Keeps one non-owning pointer to the watcher in place; setting another replaces it.
 */
#include "economy/purchase_watcher.h"

namespace game {

namespace {
PurchaseWatcher* current = nullptr;
}

PurchaseWatcher* PurchaseWatcher::Current() { return current; }
void PurchaseWatcher::SetCurrent(PurchaseWatcher* watcher) { current = watcher; }

}  // namespace game
