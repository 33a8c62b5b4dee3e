/*
 * Serves preferences from the store's in-memory table and queues changed entries in
 * dirtyPreferences; nothing here writes to the file.
 */
#include "core/save/save_preferences.h"

#include <string_view>
#include <utility>

#include "core/save/save_store_impl.h"

namespace engine::saving {
namespace {

class SavePreferences final : public PreferencesBackend {
 public:
  explicit SavePreferences(std::shared_ptr<SaveStore::Impl> store) : store_(std::move(store)) {}

  bool Get(std::string_view key, int& value) override {
    const auto* node = store_->preferences.Find(key);
    if (!node) return false;
    value = node->second.value;
    return true;
  }

  void Set(std::string_view key, int value) override {
    // Looked up before FindOrAdd creates the entry: a new key must be queued even if its value
    // equals the fresh entry's.
    const bool known = store_->preferences.Find(key) != nullptr;
    auto& node = store_->preferences.FindOrAdd(key);
    if (known && node.second.value == value) return;
    node.second.value = value;
    // The flag keeps an entry from being queued twice; the queue holds its address, which must
    // stay valid meanwhile.
    if (!node.second.dirty) {
      node.second.dirty = true;
      store_->dirtyPreferences.push_back(&node);
    }
  }

 private:
  std::shared_ptr<SaveStore::Impl> store_;
};

}  // namespace

std::unique_ptr<PreferencesBackend> MakeSavePreferences(std::shared_ptr<SaveStore::Impl> store) {
  return std::make_unique<SavePreferences>(std::move(store));
}

}  // namespace engine::saving
