// The SQLite file of a save: opening it (checked before anything writes to it), loading its rows
// into memory, and closing it.
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

#include "core/save/list_blob.h"
#include "core/save/save_schema.h"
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
  return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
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
  // The connection's message only while it is about this failure: a rollback after it says
  // "not an error".
  reason = db && sqlite3_extended_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code);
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
  rowSum = 0;
  values.Clear();
  preferences.Clear();
  if (const FileState state = CheckHeader(path, reason); state != FileState::kSound) return state;
  // Before SQLite replays the log into the file: a log of another database is damage.
  if (const FileState state = saving::CheckLog(path, reason); state != FileState::kSound)
    return state;
  ConfigureSqliteOnce();
  // One thread uses the connection, so it needs no mutex of its own. The file exists: the store
  // made it whole (CreateFresh) or it was there.
  int code =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) return Fail(code, reason);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 100);
  // SQLite opens a file it may not write (read-only, immutable) for reading only, and says so only
  // at the first write.
  if (sqlite3_db_readonly(db, "main") == 1) {
    reason = "it cannot be written: it is read-only. Make it writable and start the game again";
    CloseDatabase();
    return FileState::kUnusable;
  }
  // Checked before anything writes to it: a damaged file is never changed.
  if (std::string problem = IntegrityProblem(db, code); !problem.empty()) {
    reason = problem;
    const FileState state =
        code == SQLITE_OK || IsDamageCode(code) ? FileState::kDamaged : FileState::kUnusable;
    CloseDatabase();
    return state;
  }
  bool legacy = false;
  std::uint64_t storedSum = 0;
  FileState state = saving::CheckSchema(db, legacy, reason);
  if (state == FileState::kSound)
    state = saving::CheckRows(db, legacy, settings.rules, storedSum, reason);
  if (state != FileState::kSound) {
    CloseDatabase();
    return state;
  }
  std::vector<std::int64_t> duplicates;
  code = Load(duplicates);
  if (code != SQLITE_OK) return Fail(code, reason);
  code = BeginSession(legacy, duplicates);
  if (code != SQLITE_OK) return Fail(code, reason);
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"BEGIN IMMEDIATE", &begin},
      {"COMMIT", &commit},
      {"ROLLBACK", &rollback},
      // Measured: REPLACE costs less here than an upsert or an update.
      {"DELETE FROM save_values WHERE id = ?1", &erase},
      {"INSERT INTO preferences (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value "
       "= excluded.value",
       &upsertPreference},
      {"INSERT OR REPLACE INTO save_meta (key, value) VALUES ('checksum', ?1)", &storeChecksum},
  };
  for (const auto& [sql, stmt] : statements) {
    code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (code != SQLITE_OK) return Fail(code, reason);
  }
  const std::string touch = "PRAGMA user_version = " + std::to_string(identity);
  code =
      sqlite3_prepare_v3(db, touch.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &touchHeader, nullptr);
  if (code != SQLITE_OK) return Fail(code, reason);
  return FileState::kSound;
}

int SaveStore::Impl::BeginSession(bool legacy, const std::vector<std::int64_t>& duplicates) {
  int code = SQLITE_OK;
  // A rollback journal for this one transaction: the new identity lands in the file itself, so
  // that every later frame of the log carries the identity the file's header has. Leaving the
  // log needs the file to itself: a reader of it (a backup tool) is waited for a little; if it
  // stays, the session keeps the file's identity and works in the log from the start.
  bool journal = false;
  for (int attempt = 0; attempt < 50 && !journal; ++attempt) {
    journal = Exec("PRAGMA journal_mode=DELETE", code);
    if (!journal && (code & 0xff) != SQLITE_BUSY && (code & 0xff) != SQLITE_LOCKED) return code;
    if (!journal) sqlite3_sleep(20);
  }
  if (!journal) {
    if (!Exec("PRAGMA journal_mode=WAL", code)) return code;
  }
  if (!Exec("BEGIN IMMEDIATE", code)) return code;
  if (legacy) {
    const std::string upgrade =
        std::string(
            "CREATE TABLE save_meta (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO save_meta (key, value) VALUES ('schema', ") +
        std::to_string(saving::kSchemaVersion) +
        ");PRAGMA application_id = " + std::to_string(saving::kApplicationId);
    if (!Exec(upgrade.c_str(), code)) {
      const int failed = code;
      Exec("ROLLBACK", code);
      return failed == SQLITE_OK ? SQLITE_ERROR : failed;
    }
  }
  if (!duplicates.empty()) {
    Log::Write("Save file " + Quoted(path) + " holds " + std::to_string(duplicates.size()) +
               " extra rows for keys it already has; they are removed");
    std::string sql = "DELETE FROM save_values WHERE id IN (";
    for (std::size_t n = 0; n < duplicates.size(); ++n)
      sql += (n ? "," : "") + std::to_string(duplicates[n]);
    sql += ")";
    if (!Exec(sql.c_str(), code)) {
      const int failed = code;
      Exec("ROLLBACK", code);
      return failed;
    }
  }
  if (journal) {
    identity = saving::NewIdentity();
  } else {
    identity = 0;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      identity = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  const std::string sql = "PRAGMA user_version = " + std::to_string(identity) +
                          ";INSERT OR REPLACE INTO save_meta (key, value) VALUES ('checksum', " +
                          std::to_string(static_cast<std::int64_t>(rowSum)) + ");COMMIT";
  if (!Exec(sql.c_str(), code)) {
    const int failed = code;
    if (sqlite3_get_autocommit(db) == 0) Exec("ROLLBACK", code);
    return failed;
  }
  if (journal && !Exec("PRAGMA journal_mode=WAL", code)) return code;
  if (!Exec("PRAGMA synchronous=NORMAL", code)) return code;
  return SQLITE_OK;
}

SaveStore::Impl::Made SaveStore::Impl::CreateFresh(std::string& reason) {
  const fs::path fresh = saving::WithSuffix(path, ".new-" + saving::UniqueName());
  ConfigureSqliteOnce();
  sqlite3* made = nullptr;
  int code =
      sqlite3_open_v2(fresh.c_str(), &made, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code == SQLITE_OK) {
    const std::string sql = "PRAGMA application_id = " + std::to_string(saving::kApplicationId) +
                            ";PRAGMA user_version = " + std::to_string(saving::NewIdentity()) +
                            ";BEGIN;" + saving::kCreateTables +
                            "INSERT INTO save_meta (key, value) VALUES ('schema', " +
                            std::to_string(saving::kSchemaVersion) + "), ('checksum', 0);COMMIT";
    code = sqlite3_exec(made, sql.c_str(), nullptr, nullptr, nullptr);
  }
  if (code != SQLITE_OK)
    reason = std::string("a new save cannot be made: ") +
             (made ? sqlite3_errmsg(made) : sqlite3_errstr(code));
  sqlite3_close(made);
  std::error_code error;
  if (code == SQLITE_OK && !saving::SyncFile(fresh)) {
    code = SQLITE_IOERR;
    reason =
        "a new save cannot be made: " + std::error_code(errno, std::generic_category()).message();
  }
  if (code != SQLITE_OK) {
    fs::remove(fresh, error);
    fs::remove(saving::WithSuffix(fresh, "-journal"), error);
    return Made::kFailed;
  }
  return Install(fresh, reason);
}

int SaveStore::Impl::Load(std::vector<std::int64_t>& duplicates) {
  sqlite3_stmt* stmt = nullptr;
  int code = sqlite3_prepare_v2(db, "SELECT key, type, value, id FROM save_values ORDER BY id", -1,
                                &stmt, nullptr);
  while (code == SQLITE_OK && (code = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = ColumnString(stmt, 0);
    Value value;
    const bool good = saving::DecodeValue(stmt, 1, 2, value);
    const std::int64_t row = sqlite3_column_int64(stmt, 3);
    // CheckRows refused ids beyond kMaxRowId, so this never overflows.
    nextRow = std::max(nextRow, row + 1);
    auto& node = values.FindOrAdd(key);
    if (node.second.row != 0) {
      // Only a hand-edited file of an earlier version has two rows for one key: the first stays.
      duplicates.push_back(row);
    } else if (good) {
      value.row = row;
      value.hash = saving::StoredValueRowHash(stmt, 0, 1, 2, 3);
      node.second = std::move(value);
    } else {
      node.second.row = row;  // absent, and the next write of the key replaces the row
      node.second.hash = saving::StoredValueRowHash(stmt, 0, 1, 2, 3);
      Log::Write("Save key \"" + key + "\" has a stored value that cannot be read; it is ignored");
    }
    code = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (code != SQLITE_DONE) return code;
  stmt = nullptr;
  code = sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &stmt, nullptr);
  while (code == SQLITE_OK && (code = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = ColumnString(stmt, 0);
    auto& node = preferences.FindOrAdd(key);
    node.second.value = sqlite3_column_int(stmt, 1);
    node.second.hash = saving::StoredPreferenceRowHash(stmt, 0, 1);
    code = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (code != SQLITE_DONE) return code;
  // The checksum of the rows that stay (the duplicates go).
  rowSum = 0;
  values.ForEach([&](const auto& node) { rowSum += node.second.hash; });
  preferences.ForEach([&](const auto& node) { rowSum += node.second.hash; });
  return SQLITE_OK;
}

void SaveStore::Impl::CloseDatabase() {
  for (sqlite3_stmt** stmt :
       {&begin, &commit, &rollback, &erase, &upsertPreference, &touchHeader, &storeChecksum}) {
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
