// The save store's state, shared by the files that each do one part of its work: the values in
// memory and their dirty lists (here, with the per-frame paths inline), opening and loading the
// SQLite file (save_database.cpp), committing (save_commit.cpp), and backups and recovery from
// damage (save_backups.cpp).
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/key_table.h"
#include "core/save/save_damage.h"
#include "core/save/save_files.h"
#include "core/save/save_lock.h"
#include "core/save/save_store.h"
#include "core/save/save_value.h"
#include "core/scene/log.h"

namespace engine {

struct SaveStore::Impl {
  SaveStoreSettings settings;
  std::filesystem::path path;
  saving::KeyTable<saving::Value> values;
  std::vector<saving::KeyTable<saving::Value>::Node*> dirty;
  saving::KeyTable<saving::PreferenceValue> preferences;
  std::vector<saving::KeyTable<saving::PreferenceValue>::Node*> dirtyPreferences;

  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  static constexpr std::size_t kBatch = 16;
  sqlite3_stmt* upserts[kBatch] = {};  // [n - 1] writes n rows; made when first needed
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* upsertPreference = nullptr;
  sqlite3_stmt* touchHeader = nullptr;    // writes the session's identity: every commit carries it
  sqlite3_stmt* storeChecksum = nullptr;  // the checksum over the rows
  std::vector<unsigned char> blobs[kBatch];  // list values of the rows of one statement
  std::vector<saving::KeyTable<saving::Value>::Node*> rows;  // of one commit, kept for its capacity

  bool clockStarted = false;
  double lastCommit = 0;
  double lastBackup = 0;
  std::int64_t nextRow = 1;
  std::int64_t commits = 0;
  std::int64_t backups = 0;
  std::int64_t commitsSinceBackup = 0;
  bool closed = false;
  bool warnedClosed = false;
  bool failing = false;   // the last commit failed and was logged
  saving::SaveLock lock;  // held from before the file is opened until it is closed
  bool inUse = false;     // another store held the lock: the file was left alone
  std::string foreign;    // why the file was left alone as not a save of this game
  bool closing = false;   // the commit being made is the last one
  bool failedAtClose = false;
  std::int32_t identity = 0;                 // this session's, in the file's header
  std::uint64_t rowSum = 0;                  // the checksum over the rows as committed
  std::vector<std::uint64_t> pendingHashes;  // of one commit, applied when it succeeds
  bool startedFresh = false;  // the session began from a new empty save, not from progress
  int ownBackups = 0;         // backups written by this session
  bool warnedRotation = false;

  ~Impl();

  // Values in memory ---------------------------------------------------------------------------

  void MarkDirty(saving::KeyTable<saving::Value>::Node& node) {
    if (!node.second.dirty) MarkNewlyDirty(node);
  }

  [[gnu::noinline]] void MarkNewlyDirty(saving::KeyTable<saving::Value>::Node& node) {
    node.second.dirty = true;
    dirty.push_back(&node);
    if (closed) WarnClosed();
  }

  void WarnClosed() {
    if (warnedClosed) return;
    warnedClosed = true;
    Log::Write("Save store " + saving::Quoted(path) +
               " is closed; later changes are kept in memory only");
  }

  saving::KeyTable<saving::Value>::Node& Slot(std::string_view key) {
    return values.FindOrAdd(key);
  }

  const saving::Value* Read(std::string_view key, saving::Kind wanted) const {
    const auto* node = values.Find(key);
    if (!node || node->second.kind == saving::Kind::kNone) return nullptr;
    const saving::Value& value = node->second;
    if (value.kind == wanted) return &value;
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(wanted));
    if (!(value.warned & bit)) {
      value.warned |= bit;
      const bool vowel = value.kind == saving::Kind::kInt || value.kind == saving::Kind::kIntList;
      Log::Write("Save key \"" + std::string(key) + "\" holds " + (vowel ? "an " : "a ") +
                 saving::KindName(value.kind) + ", read as " + saving::KindName(wanted));
    }
    return nullptr;
  }

  // Opening (save_database.cpp) ---------------------------------------------------------------

  // Takes the file's lock, then opens and loads it, recovering from damage; on any failure (the
  // lock held by another store included) the store works in memory only.
  void Open();
  // How a save that is not there was made: from a backup or new, under a temporary name locked
  // before it took the save's name; kRaced when another store gave the name first.
  enum class Made { kMade, kRaced, kFailed };
  // Takes the lock of the file at the path. False when the store must not touch it (in use, or
  // it cannot be opened: reason says why); missing: there is no file yet.
  bool TakeLock(bool& missing, std::string& reason);
  // Makes the save that is not there: from the newest good backup, else a new empty one.
  // afterDamage: the file was just kept aside as damaged.
  Made MakeMissing(bool afterDamage, std::string& reason);
  // A log or journal left without its file: kept aside, unused.
  void KeepStrayLogsAside();
  saving::FileState OpenDatabase(std::string& reason);
  // Makes a new empty save, whole, under a temporary name, then gives it the save's name.
  Made CreateFresh(std::string& reason);
  // Locks a file just made and gives it the save's name, replacing nothing.
  Made Install(const std::filesystem::path& made, std::string& reason);
  // Gives the open file this session's identity (and upgrades a save of an earlier version),
  // with a rollback journal, then turns the write-ahead log on.
  int BeginSession(bool legacy, const std::vector<std::int64_t>& duplicates);
  // Temporary files of a run that stopped halfway (their maker is gone): removed.
  void RemoveLeftovers();
  saving::FileState Fail(int code, std::string& reason);
  bool Exec(const char* sql, int& code);
  int Load(std::vector<std::int64_t>& duplicates);
  void CloseDatabase();

  // Committing (save_commit.cpp) ---------------------------------------------------------------

  bool Commit();
  bool Close();
  // Runs a statement without results and makes it ready to run again.
  static int Run(sqlite3_stmt* stmt) {
    const int code = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return code == SQLITE_DONE ? SQLITE_OK : code;
  }
  // Only a commit calls these: inline, so that they compile into it as they did when they were
  // private to one file (the calls cost some 900 instructions a commit of 39 keys).
  inline void Bind(sqlite3_stmt* stmt, int first, const std::string& key, saving::Value& value,
                   std::vector<unsigned char>& buffer);
  inline int WriteValues();

  // Backups and recovery (save_backups.cpp) ----------------------------------------------------

  std::filesystem::path BackupPath(int n) const;
  bool Backup();
  // Copies the newest good backup into place. kFailed: none was good (nothing was copied), or a
  // good one could not be copied (copyFailed; it is kept, and nothing should start empty over it).
  Made RestoreNewestBackup(bool& copyFailed, std::string& reason);

  // The per-frame schedule: commits at most once a commit interval, backups once a backup interval.
  void Tick(double now) {
    if (!db) return;
    if (!clockStarted || now < lastCommit || now < lastBackup) {
      // The first tick starts the clock; a clock that went back starts it again.
      clockStarted = true;
      lastCommit = lastBackup = now;
      return;
    }
    // The small tolerance keeps a 60-frame second at 60 frames despite rounding.
    constexpr double kTolerance = 1e-9;
    if ((!dirty.empty() || !dirtyPreferences.empty()) &&
        now - lastCommit >= settings.commitInterval - kTolerance) {
      // A failed commit waits a whole interval too, so a full disk is not retried every frame.
      Commit();
      lastCommit = now;
    }
    if (commitsSinceBackup > 0 && now - lastBackup >= settings.backupInterval - kTolerance) {
      Backup();
      lastBackup = now;
    }
  }
};

}  // namespace engine
