// What makes a file a save of this game, beyond being a sound SQLite database: its identity (an
// application id in the header, and a random id per session and per backup in the header's user
// version, which every commit writes again so that each transaction in the write-ahead log
// carries it), its tables and columns, its schema version, the checksum over its rows, and the
// rules its values must meet. A file that fails any of these is damage, handled as a file that
// fails SQLite's integrity check.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/save_damage.h"
#include "core/save/save_store.h"
#include "core/save/save_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::saving {

// "IDLR" in the header's application id field.
inline constexpr std::int32_t kApplicationId = 0x49444c52;
// The schema version in the save_meta table; a file of another version is not used.
inline constexpr std::int64_t kSchemaVersion = 1;
// Row ids beyond this are damage (the store counts up from 1; no game reaches it).
inline constexpr std::int64_t kMaxRowId = std::int64_t{1} << 53;

// The tables a fresh save starts with.
extern const char* const kCreateTables;

// Checks the tables and columns, the application id and the schema version. legacy: a save of an
// earlier version of the game (no application id, no save_meta), which is upgraded on opening.
FileState CheckSchema(sqlite3* db, bool& legacy, std::string& reason);

// Reads every row: each must be readable, have an id from 1 to kMaxRowId and meet the rules,
// and (unless legacy) the checksum over them must be the stored one. rowSum is their checksum.
FileState CheckRows(sqlite3* db, bool legacy, const std::vector<SaveValueRule>& rules,
                    std::uint64_t& rowSum, std::string& reason);

// The write-ahead log beside file, before SQLite replays it: every committed copy of the first
// page in it must carry the file's own identity, else the log belongs to another database.
FileState CheckLog(const std::filesystem::path& file, std::string& reason);

// Whether a file is plainly not a save of this game, whatever its state: a folder or another kind
// of file than a plain one, an empty file, not an SQLite database, or a database whose header
// carries another application id, or none and not the game's tables (a save of an earlier version
// has none). A save of this game, damaged or not, is not foreign, nor is a file that cannot be read
// (that is not known). Reads the file only, and SQLite never opens it for writing. When it is
// foreign, what says what it is ("a folder", "not a database").
bool IsForeignFile(const std::filesystem::path& file, std::string& what);

// Decodes a row's stored value (columns type and value of a statement); false when it cannot be
// read as the type says.
bool DecodeValue(sqlite3_stmt* stmt, int typeColumn, int valueColumn, Value& value);

// The checksum terms of one row as stored: a value row, a preference row. The file's checksum is
// their sum (modulo 2^64), so that a commit updates it from the rows it writes.
std::uint64_t ValueRowHash(std::int64_t id, std::string_view key, const Value& value);
std::uint64_t PreferenceRowHash(std::string_view key, int value);

// The checksum terms of rows read by a statement, from their stored columns.
std::uint64_t StoredValueRowHash(sqlite3_stmt* stmt, int keyColumn, int typeColumn, int valueColumn,
                                 int idColumn);
std::uint64_t StoredPreferenceRowHash(sqlite3_stmt* stmt, int keyColumn, int valueColumn);

// A random identity: non-zero, so that a fresh id never reads as a legacy file's 0.
std::int32_t NewIdentity();

// Gives an existing database file (a backup just written) an identity of its own.
bool SetIdentity(const std::filesystem::path& file, std::int32_t identity);

}  // namespace engine::saving
