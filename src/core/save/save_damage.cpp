/*
 * Sorts a file into sound, damaged or unusable, from the cheapest test to the dearest: the raw
 * header bytes, then SQLite's integrity check, then the schema and the rows. The first step that
 * fails sets the reason and ends the check. CheckBackup runs the whole chain on a read-only
 * connection of its own, while OpenDatabase uses the header and integrity steps on the connection
 * it keeps.
 */
#include "core/save/save_damage.h"

#include <sqlite3.h>

#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

#include "core/save/save_schema.h"

namespace engine::saving {
namespace {

namespace fs = std::filesystem;

// The length is given because the zero byte is part of the signature; without it the view would
// stop at 15 characters.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

}  // namespace

bool IsDamageCode(int code) {
  // Extended codes keep the primary one in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string IntegrityProblem(sqlite3* db, int& code) {
  sqlite3_stmt* stmt = nullptr;
  code = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
  std::string problem;
  if (code == SQLITE_OK) {
    code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      problem = text ? text : "";
      // A row means the check ran, so a complaint comes back with SQLITE_OK; callers read that
      // pair as damage, not as a failure to check.
      code = SQLITE_OK;
      if (problem == "ok") problem.clear();
    } else {
      problem = sqlite3_errmsg(db);
    }
  } else {
    problem = sqlite3_errmsg(db);
  }
  // The column text belongs to the statement, so it is copied into problem before this.
  sqlite3_finalize(stmt);
  return problem;
}

FileState CheckHeader(const fs::path& file, std::string& reason) {
  std::error_code error;
  if (fs::is_directory(file, error)) {
    reason = "a folder, not a file";
    return FileState::kDamaged;
  }
  // A missing file gets past the folder test and fails here, as kUnusable.
  const auto size = fs::file_size(file, error);
  if (error) {
    reason = error.message();
    return FileState::kUnusable;
  }
  // The store makes a new save whole before it gives it its name, so an empty save is damage (a
  // file truncated, or made by something else), never a new game.
  if (size == 0) {
    reason = "an empty file";
    return FileState::kDamaged;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    reason = "cannot be read";
    return FileState::kUnusable;
  }
  std::array<char, 100> header{};
  in.read(header.data(), header.size());
  // Tested before the length: 10 bytes are "not a database", while 60 bytes with the right
  // signature are "cut short".
  if (in.gcount() < 16 || std::string_view(header.data(), 16) != kSqliteHeader) {
    reason = "not a database";
    return FileState::kDamaged;
  }
  if (in.gcount() != static_cast<std::streamsize>(header.size())) {
    reason = "cut short";
    return FileState::kDamaged;
  }
  // The file format's write and read versions: 1 (rollback journal) or 2 (write-ahead log).
  const auto writeVersion = static_cast<unsigned char>(header[18]),
             readVersion = static_cast<unsigned char>(header[19]);
  if (writeVersion < 1 || writeVersion > 2 || readVersion < 1 || readVersion > 2) {
    reason = "an unsupported file format version";
    return FileState::kDamaged;
  }
  return FileState::kSound;
}

FileState CheckBackup(const fs::path& file, const std::vector<SaveValueRule>& rules,
                      std::string& reason) {
  if (const FileState state = CheckHeader(file, reason); state != FileState::kSound) return state;
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  FileState state = FileState::kSound;
  bool legacy = false;
  std::uint64_t rowSum = 0;
  if (code != SQLITE_OK) {
    reason = db ? sqlite3_errmsg(db) : "cannot be opened";
    state = IsDamageCode(code) ? FileState::kDamaged : FileState::kUnusable;
  } else if (std::string problem = IntegrityProblem(db, code); !problem.empty()) {
    reason = problem;
    state = code == SQLITE_OK || IsDamageCode(code) ? FileState::kDamaged : FileState::kUnusable;
  } else if ((state = CheckSchema(db, legacy, reason)) == FileState::kSound) {
    state = CheckRows(db, legacy, rules, rowSum, reason);
  }
  // A failed open can still leave a connection to close; on null this does nothing.
  sqlite3_close(db);
  return state;
}

}  // namespace engine::saving
