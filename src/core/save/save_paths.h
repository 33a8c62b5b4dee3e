// Where the save file lives.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The game's folder in the user's data folder.
inline constexpr std::string_view kSaveFolderName = "idle-restaurant";
inline constexpr std::string_view kSaveFileName = "save.db";
// An environment variable that names the save file in place of the default one.
inline constexpr const char* kSavePathVariable = "RESTAURANT_SAVE";

// $RESTAURANT_SAVE if set and not empty; else $XDG_DATA_HOME/idle-restaurant/save.db when
// XDG_DATA_HOME is an absolute path; else ~/.local/share/idle-restaurant/save.db.
std::filesystem::path DefaultSavePath();

// The path given on the command line (--save PATH) if not empty, else DefaultSavePath().
std::filesystem::path ResolveSavePath(std::string_view commandLinePath);

}  // namespace engine
