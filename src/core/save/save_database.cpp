// The SQLite file of a save: opening it (checked before anything writes to it), loading its rows
// into memory, and closing it.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <utility>

#include "core/save/list_blob.h"
#include "core/save/save_store_impl.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using saving::CheckHeader;
using saving::FileState;
using saving::IntegrityProblem;
using saving::IsDamageCode;
using saving::Kind;
using saving::Quoted;
using saving::ReadListBlob;
using saving::Value;

std::string ColumnString(sqlite3_stmt* stmt, int column) {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Turns off SQLite's memory statistics, which take a global mutex on every allocation. Takes effect
// only before SQLite's first use in the process; later it is refused and changes nothing.
void ConfigureSqliteOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

}  // namespace

SaveStore::Impl::~Impl() { CloseDatabase(); }

saving::FileState SaveStore::Impl::Fail(int code, std::string& reason) {
  reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  const FileState state = IsDamageCode(code) ? FileState::kDamaged : FileState::kUnusable;
  CloseDatabase();
  return state;
}

bool SaveStore::Impl::Exec(const char* sql, int& code) {
  code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return code == SQLITE_OK;
}

saving::FileState SaveStore::Impl::OpenDatabase(std::string& reason) {
  dirty.clear();
  dirtyPreferences.clear();
  nextRow = 1;
  values.Clear();
  preferences.Clear();
  std::error_code error;
  if (fs::exists(path, error)) {
    if (const FileState state = CheckHeader(path, reason); state != FileState::kSound) return state;
  }
  ConfigureSqliteOnce();
  // One thread uses the connection, so it needs no mutex of its own.
  int code =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) return Fail(code, reason);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 100);
  // Checked before anything writes to it: a damaged file is never changed.
  if (std::string problem = IntegrityProblem(db, code); !problem.empty()) {
    reason = problem;
    const FileState state = code == SQLITE_OK || IsDamageCode(code) ? FileState::kDamaged : FileState::kUnusable;
    CloseDatabase();
    return state;
  }
  // A row per key under an integer id that the store keeps with the key in memory: writing by id
  // costs half of what a key index costs (measured), so the key column has no index of its own.
  // The store alone writes the table; a second row for a key is removed when it is read.
  if (!Exec("PRAGMA journal_mode=WAL", code) || !Exec("PRAGMA synchronous=NORMAL", code) ||
      !Exec("CREATE TABLE IF NOT EXISTS save_values (id INTEGER PRIMARY KEY, key TEXT NOT NULL, "
            "type INTEGER NOT NULL, value);"
            "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
            "WITHOUT ROWID",
            code)) {
    return Fail(code, reason);
  }
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"BEGIN IMMEDIATE", &begin},
      {"COMMIT", &commit},
      {"ROLLBACK", &rollback},
      // Measured: REPLACE costs less here than an upsert or an update.
      {"DELETE FROM save_values WHERE id = ?1", &erase},
      {"INSERT INTO preferences (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
       &upsertPreference},
  };
  for (const auto& [sql, stmt] : statements) {
    code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (code != SQLITE_OK) return Fail(code, reason);
  }
  code = Load();
  if (code != SQLITE_OK) return Fail(code, reason);
  return FileState::kSound;
}

int SaveStore::Impl::Load() {
  sqlite3_stmt* stmt = nullptr;
  std::vector<std::int64_t> duplicates;
  int code = sqlite3_prepare_v2(db, "SELECT key, type, value, id FROM save_values ORDER BY id", -1, &stmt, nullptr);
  while (code == SQLITE_OK && (code = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = ColumnString(stmt, 0);
    const int type = sqlite3_column_int(stmt, 1);
    const Kind kind = type >= 1 && type <= 4 ? static_cast<Kind>(type) : Kind::kNone;
    const int column = sqlite3_column_type(stmt, 2);
    Value value;
    value.kind = kind;
    bool good = true;
    switch (kind) {
      case Kind::kInt: {
        const sqlite3_int64 n = sqlite3_column_int64(stmt, 2);
        good = column == SQLITE_INTEGER && n >= INT32_MIN && n <= INT32_MAX;
        value.i = static_cast<int>(n);
        break;
      }
      case Kind::kFloat:
        good = column == SQLITE_FLOAT || column == SQLITE_INTEGER;
        value.f = static_cast<float>(sqlite3_column_double(stmt, 2));
        break;
      case Kind::kBool: {
        const sqlite3_int64 n = sqlite3_column_int64(stmt, 2);
        good = column == SQLITE_INTEGER && (n == 0 || n == 1);
        value.b = n == 1;
        break;
      }
      case Kind::kIntList:
        good = (column == SQLITE_BLOB || column == SQLITE_NULL) &&
               ReadListBlob(static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 2)),
                            sqlite3_column_bytes(stmt, 2), value.list);
        break;
      default: good = false;
    }
    const std::int64_t row = sqlite3_column_int64(stmt, 3);
    nextRow = std::max(nextRow, row + 1);
    auto& node = values.FindOrAdd(key);
    if (node.second.row != 0) {
      // Only a hand-edited file has two rows for one key: the first one read stays.
      duplicates.push_back(row);
    } else if (good) {
      value.row = row;
      node.second = std::move(value);
    } else {
      node.second.row = row;  // absent, and the next write of the key replaces the row
      Log::Write("Save key \"" + key + "\" has a stored value that cannot be read; it is ignored");
    }
    code = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (code != SQLITE_DONE) return code;
  if (!duplicates.empty()) {
    Log::Write("Save file " + Quoted(path) + " holds " + std::to_string(duplicates.size()) +
               " extra rows for keys it already has; they are removed");
    code = Run(begin);
    for (std::size_t n = 0; code == SQLITE_OK && n < duplicates.size(); ++n) {
      sqlite3_bind_int64(erase, 1, duplicates[n]);
      code = Run(erase);
    }
    if (code == SQLITE_OK) code = Run(commit);
    if (code != SQLITE_OK) return code;
  }
  stmt = nullptr;
  code = sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &stmt, nullptr);
  while (code == SQLITE_OK && (code = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = ColumnString(stmt, 0);
    preferences.FindOrAdd(key).second.value = sqlite3_column_int(stmt, 1);
    code = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

void SaveStore::Impl::CloseDatabase() {
  for (sqlite3_stmt** stmt : {&begin, &commit, &rollback, &erase, &upsertPreference}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  for (sqlite3_stmt*& stmt : upserts) {
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
  // The last connection to close checkpoints the log into the file and removes it.
  if (db) sqlite3_close(db);
  db = nullptr;
}

}  // namespace engine
