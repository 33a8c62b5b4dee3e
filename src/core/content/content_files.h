// Reading the files that content names: scenes, templates and text resources.
#pragma once

#include <filesystem>
#include <string>

namespace engine::loading {

// The whole of a regular file; false when there is none or it cannot be read.
bool ReadFile(const std::filesystem::path& path, std::string& text);

}  // namespace engine::loading
