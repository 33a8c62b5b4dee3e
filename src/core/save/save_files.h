// File moves of the save store that never lose anything: renames that replace nothing, copies
// that land whole, and syncs that make them durable.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::saving {

// A name part no other process or call uses: "<pid>-<random>-<n>", for temporary files.
std::string UniqueName();
// Renames from to to, unless to exists; false when it did not move.
bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// "\"path\"", as the log names files.
std::string Quoted(const std::filesystem::path& path);
// path with suffix appended to its file name: "save.db" + "-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);
// Moves a damaged file (and its write-ahead log and journal, which belong to it) to a new name
// "<file>.damaged-YYYYMMDD-HHMMSS[-n]". Returns the new name, or an empty path when it could not
// be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file);
// Makes a finished file durable before it is renamed into place; false when that failed.
bool SyncFile(const std::filesystem::path& path);
void SyncFolder(const std::filesystem::path& folder);
// Copies from to the new file to and makes it durable; false, with the reason, when it could not
// (to is then removed). to must not exist.
bool CopyToNew(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string& reason);
// The id of the process that made a temporary file, from the UniqueName part of its name after
// prefix ("<pid>-..."); 0 when there is none.
long MakerOf(std::string_view nameAfterPrefix);

}  // namespace engine::saving
