// Backups of a save ("<file>.backup-1" the newest), and starting from the newest good one when the
// file is damaged.
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "core/save/save_schema.h"
#include "core/save/save_store_impl.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using saving::CheckBackup;
using saving::CopyToNew;
using saving::FileState;
using saving::MoveAside;
using saving::Quoted;
using saving::SyncFile;
using saving::SyncFolder;
using saving::WithSuffix;

// SQLITE_STATIC is a C cast in a macro: the same null destructor, said without one.
const sqlite3_destructor_type kStatic = nullptr;

}  // namespace

fs::path SaveStore::Impl::BackupPath(int n) const {
  return WithSuffix(path, ".backup-" + std::to_string(n));
}

bool SaveStore::Impl::Backup() {
  if (!db) return false;
  // A name of this run's own (a run that stopped halfway leaves one, removed at the next open).
  const fs::path fresh = WithSuffix(path, ".backup-new-" + saving::UniqueName());
  std::error_code error;
  sqlite3_stmt* stmt = nullptr;
  int code = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &stmt, nullptr);
  if (code == SQLITE_OK) {
    const std::string target = fresh.string();
    sqlite3_bind_text(stmt, 1, target.data(), static_cast<int>(target.size()), kStatic);
    code = sqlite3_step(stmt);
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  std::string reason = code == SQLITE_OK ? "" : sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  if (code == SQLITE_OK) {
    // An identity of its own: a log of the save, left beside a backup copied over it, shows.
    if (!saving::SetIdentity(fresh, saving::NewIdentity())) {
      code = SQLITE_ERROR;
      reason = "cannot give it an identity";
    }
  }
  if (code == SQLITE_OK) {
    SyncFile(fresh);
    if (CheckBackup(fresh, settings.rules, reason) != FileState::kSound) code = SQLITE_ERROR;
  }
  if (code != SQLITE_OK) {
    Log::Write("Save backup of " + Quoted(path) + " failed (" + reason +
               "); the save itself is not affected");
    fs::remove(fresh, error);
    return false;
  }
  const int kept = std::max(settings.backupsKept, 1);
  if (startedFresh && ownBackups < kept && fs::exists(BackupPath(kept), error)) {
    // A session that began from nothing never rotates out a backup from before it, which may
    // hold progress: it keeps one backup of its own, in the newest place, until it has written
    // as many as are kept.
    if (ownBackups == 0) {
      if (!warnedRotation)
        Log::Write("Save backup of " + Quoted(path) +
                   " skipped: this session began empty and the backups "
                   "from before it are kept as they are");
      warnedRotation = true;
      fs::remove(fresh, error);
      commitsSinceBackup = 0;
      return false;
    }
    fs::rename(fresh, BackupPath(1), error);
    SyncFolder(path.parent_path());
    ++backups;
    commitsSinceBackup = 0;
    return !error;
  }
  ++ownBackups;
  // Oldest first, so that a stop halfway leaves every remaining name a whole backup.
  for (int n = kept - 1; n >= 1; --n) {
    if (fs::exists(BackupPath(n), error)) fs::rename(BackupPath(n), BackupPath(n + 1), error);
  }
  fs::rename(fresh, BackupPath(1), error);
  SyncFolder(path.parent_path());
  ++backups;
  commitsSinceBackup = 0;
  return true;
}

SaveStore::Impl::Made SaveStore::Impl::RestoreNewestBackup(bool& copyFailed, std::string& reason) {
  copyFailed = false;
  for (int n = 1; n <= std::max(settings.backupsKept, 1); ++n) {
    const fs::path backup = BackupPath(n);
    std::error_code error;
    if (!fs::exists(backup, error)) continue;
    std::string problem;
    const FileState state = CheckBackup(backup, settings.rules, problem);
    if (state == FileState::kSound) {
      // A name of this process's own: two games never share a temporary file.
      const fs::path copy = WithSuffix(path, ".restore-" + saving::UniqueName());
      if (!CopyToNew(backup, copy, problem)) {
        copyFailed = true;
        reason = "its good backup cannot be copied into place";
        Log::Write("Save backup " + Quoted(backup) + " is good but cannot be copied to " +
                   Quoted(path) + " (" + problem +
                   "); it is kept as it is. Free some disk space and start the game again to play "
                   "on from it");
        return Made::kFailed;
      }
      const Made made = Install(copy, reason);
      if (made == Made::kMade) Log::Write("Save store started from backup " + Quoted(backup));
      return made;
    }
    if (state == FileState::kDamaged) {
      const fs::path aside = MoveAside(backup);
      Log::Write("Save backup " + Quoted(backup) + " is damaged (" + problem + "); " +
                 (aside.empty() ? std::string("skipped it") : "kept it as " + Quoted(aside)));
    } else {
      Log::Write("Save backup " + Quoted(backup) + " cannot be used (" + problem + "); skipped it");
    }
  }
  Log::Write("Save store started empty: no good backup of " + Quoted(path));
  return Made::kFailed;
}

}  // namespace engine
