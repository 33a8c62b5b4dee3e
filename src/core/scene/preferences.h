// The small preferences store: integers by key. In memory unless a backend keeps them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PreferencesBackend {
 public:
  virtual ~PreferencesBackend() = default;
  virtual bool Get(std::string_view key, int& value) = 0;
  virtual void Set(std::string_view key, int value) = 0;
};

class Preferences {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  // Replaces the store (nullptr: a fresh in-memory one).
  static void SetBackend(std::unique_ptr<PreferencesBackend> backend);
};

}  // namespace engine
