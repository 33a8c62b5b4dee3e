#include "core/content/content_files.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine::loading {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& path, std::string& text) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace engine::loading
