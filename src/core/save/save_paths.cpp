#include "core/save/save_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::filesystem::path HomeFolder() {
  if (std::string home = Variable("HOME"); !home.empty()) return home;
  // No HOME (started by a service manager, say): the password database still knows.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path DefaultSavePath() {
  if (std::string path = Variable(kSavePathVariable); !path.empty()) return path;
  std::filesystem::path data = Variable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and is ignored, as the base directory rules say.
  if (data.empty() || data.is_relative()) data = HomeFolder() / ".local" / "share";
  return data / kSaveFolderName / kSaveFileName;
}

std::filesystem::path ResolveSavePath(std::string_view commandLinePath) {
  if (!commandLinePath.empty()) return std::filesystem::path(commandLinePath);
  return DefaultSavePath();
}

}  // namespace engine
