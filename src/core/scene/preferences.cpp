/*
 * Forwards integer lookups and stores to one replaceable backend, which starts as an in-memory map
 * on first use.
 */
#include "core/scene/preferences.h"

#include <map>

namespace engine {
namespace {

class MemoryPreferences final : public PreferencesBackend {
 public:
  bool Get(std::string_view key, int& value) override {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    value = it->second;
    return true;
  }
  void Set(std::string_view key, int value) override { values_[std::string(key)] = value; }

 private:
  // The transparent std::less<> lets Get search by string_view without building a string.
  std::map<std::string, int, std::less<>> values_;
};

std::unique_ptr<PreferencesBackend>& Backend() {
  static std::unique_ptr<PreferencesBackend> backend = std::make_unique<MemoryPreferences>();
  return backend;
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
  int value = defaultValue;
  // The backend's result decides: anything it wrote to value before returning false is ignored.
  return Backend()->Get(key, value) ? value : defaultValue;
}

void Preferences::SetInt(std::string_view key, int value) { Backend()->Set(key, value); }

bool Preferences::HasKey(std::string_view key) {
  int value = 0;
  return Backend()->Get(key, value);
}

void Preferences::SetBackend(std::unique_ptr<PreferencesBackend> backend) {
  // Null becomes an empty store because the other methods dereference Backend() without a null
  // test.
  Backend() = backend ? std::move(backend) : std::make_unique<MemoryPreferences>();
}

}  // namespace engine
