// Opening a save: its folder, then its lock, then the file, recovering from damage.
#include <sqlite3.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/save/save_store_impl.h"

namespace engine {

namespace fs = std::filesystem;
using saving::FileState;
using saving::MoveAside;
using saving::Quoted;
using saving::SaveLock;

void SaveStore::Impl::Open() {
  std::error_code error;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
  if (error) {
    Log::Write("Save folder " + Quoted(path.parent_path()) + " cannot be made (" + error.message() +
               "); the save is kept in memory only");
    return;
  }
  // Before SQLite opens the file: a second game must not even recover it from damage.
  if (!TakeLock()) return;
  RemoveLeftovers();
  std::string reason;
  FileState state = FileState::kSound;
  const bool exists = fs::exists(path, error);
  if (error) {
    reason = error.message();
    state = FileState::kUnusable;
  } else if (!exists) {
    // A log or journal without its file belongs to nothing that is left: kept aside, unused.
    for (const char* suffix : {"-wal", "-journal"}) {
      const fs::path stray = saving::WithSuffix(path, suffix);
      if (fs::exists(stray, error)) {
        const fs::path aside = saving::WithSuffix(path, std::string(suffix) + ".orphan-" + saving::UniqueName());
        fs::rename(stray, aside, error);
        Log::Write("Save file " + Quoted(path) + " is missing but its " + (suffix + 1) + " was there; kept it as " +
                   Quoted(aside));
      }
    }
    // A save that is gone while its backups are there: the newest good backup holds the progress.
    bool anyBackup = false;
    for (int n = 1; n <= std::max(settings.backupsKept, 1); ++n) anyBackup = anyBackup || fs::exists(BackupPath(n), error);
    if (anyBackup) Log::Write("Save file " + Quoted(path) + " is missing, but it has backups");
    if (!anyBackup || !RestoreNewestBackup()) {
      if (CreateFresh(reason)) startedFresh = true;
      else state = FileState::kUnusable;
    }
  }
  if (state == FileState::kSound) state = OpenDatabase(reason);
  if (state == FileState::kDamaged) {
    const fs::path aside = MoveAside(path);
    if (aside.empty()) {
      Log::Write("Save file " + Quoted(path) + " is damaged (" + reason +
                 ") and cannot be moved aside; the save is kept in memory only");
      lock.Release();
      return;
    }
    Log::Write("Save file " + Quoted(path) + " is damaged (" + reason + "); kept it as " + Quoted(aside));
    if (RestoreNewestBackup()) {
      state = OpenDatabase(reason);
    } else if (CreateFresh(reason)) {
      startedFresh = true;
      state = OpenDatabase(reason);
    } else {
      state = FileState::kUnusable;
    }
    // A second failure on a file we just made or copied: stop rather than loop over it.
    if (state == FileState::kDamaged) reason = "damaged again after recovery: " + reason;
  }
  if (state != FileState::kSound) {
    CloseDatabase();
    values.Clear();
    preferences.Clear();
    lock.Release();
    Log::Write("Save file " + Quoted(path) + " cannot be used (" + reason + "); the save is kept in memory only");
  }
}

void SaveStore::Impl::RemoveLeftovers() {
  std::error_code error;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string name = path.filename().string();
  std::vector<fs::path> leftovers;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string file = it->path().filename().string();
    if (file.size() <= name.size() || file.compare(0, name.size(), name) != 0) continue;
    const std::string rest = file.substr(name.size());
    for (const char* prefix : {".backup-new", ".restore-", ".new-"}) {
      if (rest.rfind(prefix, 0) == 0) leftovers.push_back(it->path());
    }
  }
  for (const fs::path& file : leftovers) fs::remove(file, error);
}

bool SaveStore::Impl::TakeLock() {
  std::string reason;
  switch (lock.Take(path, reason)) {
    case SaveLock::Outcome::kTaken: return true;
    case SaveLock::Outcome::kInUse:
      // Not logged: the store's owner decides whether that refuses the start or not.
      inUse = true;
      return false;
    case SaveLock::Outcome::kNotSupported:
      Log::Write("Save file " + Quoted(path) + " is used without a lock (" + reason +
                 "); another game on it would not be stopped");
      return true;
    case SaveLock::Outcome::kNoLockFile: break;
  }
  Log::Write("Save file " + Quoted(path) + " cannot be used (" + reason + "); the save is kept in memory only");
  return false;
}

}  // namespace engine
