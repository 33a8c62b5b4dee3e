// Committing a save: the dirty values in one transaction, in batches of rows per statement.
#include <sqlite3.h>

#include <algorithm>

#include "core/save/list_blob.h"
#include "core/save/save_schema.h"
#include "core/save/save_store_impl.h"

namespace engine {
namespace {

using saving::Kind;
using saving::Quoted;
using saving::Value;
using saving::WriteListBlob;

// SQLITE_STATIC is a C cast in a macro: the same null destructor, said without one.
const sqlite3_destructor_type kStatic = nullptr;

}  // namespace

// Binds one row's id, key, type and value at parameters first to first + 3.
inline void SaveStore::Impl::Bind(sqlite3_stmt* stmt, int first, const std::string& key,
                                  Value& value, std::vector<unsigned char>& buffer) {
  if (value.row == 0) value.row = nextRow++;
  sqlite3_bind_int64(stmt, first, value.row);
  // The key is bound as data, never pasted into SQL; it outlives the step.
  sqlite3_bind_text(stmt, first + 1, key.data(), static_cast<int>(key.size()), kStatic);
  sqlite3_bind_int(stmt, first + 2, static_cast<int>(value.kind));
  first += 1;
  switch (value.kind) {
    case Kind::kInt: sqlite3_bind_int(stmt, first + 2, value.i); break;
    case Kind::kFloat: sqlite3_bind_double(stmt, first + 2, static_cast<double>(value.f)); break;
    case Kind::kBool: sqlite3_bind_int(stmt, first + 2, value.b ? 1 : 0); break;
    case Kind::kIntList:
      WriteListBlob(value.list, buffer);
      // A null pointer would bind NULL, so an empty list is an empty blob.
      if (buffer.empty()) {
        sqlite3_bind_zeroblob(stmt, first + 2, 0);
      } else {
        sqlite3_bind_blob(stmt, first + 2, buffer.data(), static_cast<int>(buffer.size()), kStatic);
      }
      break;
    case Kind::kNone: break;
  }
}

// Writes the dirty values that are set, up to kBatch rows to a statement: one statement per row
// would spend more on running statements than on the rows.
inline int SaveStore::Impl::WriteValues() {
  std::size_t n = 0;
  int code = SQLITE_OK;
  rows.clear();
  for (auto* node : dirty) {
    if (node->second.kind != Kind::kNone) {
      rows.push_back(node);
      continue;
    }
    sqlite3_bind_int64(erase, 1, node->second.row);
    if ((code = Run(erase)) != SQLITE_OK) return code;
  }
  while (n < rows.size()) {
    const std::size_t count = std::min(kBatch, rows.size() - n);
    sqlite3_stmt*& stmt = upserts[count - 1];
    if (!stmt) {
      std::string sql =
          "INSERT OR REPLACE INTO save_values (id, key, type, value) VALUES (?, ?, ?, ?)";
      for (std::size_t r = 1; r < count; ++r) sql += ", (?, ?, ?, ?)";
      code = sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
      if (code != SQLITE_OK) return code;
    }
    for (std::size_t r = 0; r < count; ++r) {
      Bind(stmt, static_cast<int>(4 * r + 1), rows[n + r]->first, rows[n + r]->second, blobs[r]);
    }
    if ((code = Run(stmt)) != SQLITE_OK) return code;
    n += count;
  }
  return code;
}

bool SaveStore::Impl::Commit() {
  if (!db || (dirty.empty() && dirtyPreferences.empty())) return true;
  int code = Run(begin);
  if (code == SQLITE_OK) code = WriteValues();
  for (std::size_t n = 0; code == SQLITE_OK && n < dirtyPreferences.size(); ++n) {
    sqlite3_bind_text(upsertPreference, 1, dirtyPreferences[n]->first.data(),
                      static_cast<int>(dirtyPreferences[n]->first.size()), kStatic);
    sqlite3_bind_int(upsertPreference, 2, dirtyPreferences[n]->second.value);
    code = Run(upsertPreference);
  }
  // The checksum over the rows, updated by the rows this commit writes; applied to memory only
  // once the commit has succeeded. Rows have their ids now (Bind gave them).
  std::uint64_t sum = rowSum;
  pendingHashes.clear();
  for (auto* node : dirty) {
    const std::uint64_t hash =
        node->second.kind == Kind::kNone
            ? 0
            : saving::ValueRowHash(node->second.row, node->first, node->second);
    sum += hash - node->second.hash;
    pendingHashes.push_back(hash);
  }
  for (auto* node : dirtyPreferences) {
    const std::uint64_t hash = saving::PreferenceRowHash(node->first, node->second.value);
    sum += hash - node->second.hash;
    pendingHashes.push_back(hash);
  }
  if (code == SQLITE_OK) {
    sqlite3_bind_int64(storeChecksum, 1, static_cast<sqlite3_int64>(sum));
    code = Run(storeChecksum);
  }
  // Rewrites the identity, so that the transaction's frames in the log include the first page.
  if (code == SQLITE_OK) code = Run(touchHeader);
  if (code == SQLITE_OK) code = Run(commit);
  if (code != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(db);
    if (sqlite3_get_autocommit(db) == 0) Run(rollback);
    if (closing) {
      Log::Write(
          "Save commit to " + Quoted(path) + " failed as the game closed (" + message +
          "): the changes since the last commit are lost. Free some disk space if it is full");
    } else if (!failing) {
      Log::Write("Save commit to " + Quoted(path) + " failed (" + message +
                 "); it is tried again shortly, and the changes are kept in memory until then");
    }
    failing = true;
    return false;
  }
  if (failing) Log::Write("Save commit to " + Quoted(path) + " works again");
  failing = false;
  rowSum = sum;
  std::size_t h = 0;
  for (auto* node : dirty) {
    node->second.dirty = false;
    node->second.hash = pendingHashes[h++];
  }
  dirty.clear();
  for (auto* node : dirtyPreferences) {
    node->second.dirty = false;
    node->second.hash = pendingHashes[h++];
  }
  dirtyPreferences.clear();
  ++commits;
  ++commitsSinceBackup;
  return true;
}

bool SaveStore::Impl::Close() {
  if (closed) return !failedAtClose;
  closed = true;
  if (!db) return true;
  closing = true;
  failedAtClose = !Commit();
  if (commitsSinceBackup > 0) Backup();
  CloseDatabase();
  lock.Release();
  return !failedAtClose;
}

}  // namespace engine
