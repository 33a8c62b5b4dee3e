// Telling a damaged save file from one that is merely out of reach: damage is kept aside and
// recovered from; a file out of reach is left alone.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/save/save_store.h"

struct sqlite3;

namespace engine::saving {

enum class FileState { kSound, kDamaged, kUnusable };

// An SQLite result code that means the file's content is wrong (not a failure to reach it).
bool IsDamageCode(int code);
// Runs the integrity check on an open connection. Empty when the database is sound, else the
// first complaint; code is the check's SQLite result.
std::string IntegrityProblem(sqlite3* db, int& code);
// What the first bytes say: not a database at all (a folder, an empty file, another format or
// file format version), or worth opening.
FileState CheckHeader(const std::filesystem::path& file, std::string& reason);
// Checks a backup without changing it: what opening a save checks (save_schema.h) included.
FileState CheckBackup(const std::filesystem::path& file, const std::vector<SaveValueRule>& rules,
                      std::string& reason);

}  // namespace engine::saving
