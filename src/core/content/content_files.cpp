/*
 * Reads content files whole into memory under a size limit and tells whether a path, with its
 * links followed, stays under the content folder. ReadFile does not test the folder itself, so
 * code that takes a path from content calls InsideContent first.
 */
#include "core/content/content_files.h"

#include <fstream>
#include <string>

#include <sstream>
#include <system_error>
#include "core/content/content_error.h"

namespace engine::loading {

namespace fs = std::filesystem;

std::string TooLargeMessage(std::uintmax_t size, std::uintmax_t limit) {
  return "the file is " + std::to_string(size) + " bytes, more than the limit of " +
         std::to_string(limit);
}

bool InsideContent(const fs::path& contentDir, const fs::path& file) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::absolute(contentDir, ec), ec);
  if (ec) return false;
  const fs::path real = fs::weakly_canonical(fs::absolute(file, ec), ec);
  if (ec) return false;
  auto part = real.begin();
  // Comparing part by part, not as text, keeps /game/content2 from passing as inside
  // /game/content.
  for (const fs::path& rootPart : root) {
    if (rootPart.empty()) continue;  // the empty last part of a folder written with a '/'
    if (part == real.end() || *part != rootPart) return false;
    ++part;
  }
  return true;
}

std::string OutsideMessage(const fs::path& file) {
  return "the file " + file.string() + " leads outside the content folder";
}

bool ReadFile(const fs::path& path, std::string& text, std::uintmax_t limit) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return false;
  // A file of exactly limit bytes passes. A larger one throws before it is opened, while a missing
  // one only returns false and leaves text as it was.
  if (size > limit) {
    ContentLocation where;
    where.file = path.string();
    throw ContentError(where, TooLargeMessage(size, limit));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace engine::loading
