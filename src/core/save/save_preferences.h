// The preferences backend that keeps its integers in a save store's file, in a table of its own,
// and commits with it (SaveStore::MakePreferencesBackend).
#pragma once

#include <memory>

#include "core/save/save_store.h"
#include "core/scene/preferences.h"

namespace engine::saving {

// It shares the store's state, so it stays valid after the store is closed or destroyed.
std::unique_ptr<PreferencesBackend> MakeSavePreferences(std::shared_ptr<SaveStore::Impl> store);

}  // namespace engine::saving
