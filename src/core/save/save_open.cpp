// Opening a save: its folder, then its lock, then the file, recovering from damage.
#include <sqlite3.h>

#include <system_error>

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
  std::string reason;
  FileState state = OpenDatabase(reason);
  if (state == FileState::kDamaged) {
    const fs::path aside = MoveAside(path);
    if (aside.empty()) {
      Log::Write("Save file " + Quoted(path) + " is damaged (" + reason +
                 ") and cannot be moved aside; the save is kept in memory only");
      lock.Release();
      return;
    }
    Log::Write("Save file " + Quoted(path) + " is damaged (" + reason + "); kept it as " + Quoted(aside));
    RestoreNewestBackup();
    state = OpenDatabase(reason);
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
