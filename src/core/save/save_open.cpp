// Opening a save: its folder, then its lock, then the file, recovering from damage.
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/save/save_schema.h"
#include "core/save/save_store_impl.h"

namespace engine {

namespace fs = std::filesystem;
using saving::FileState;
using saving::MoveAside;
using saving::Quoted;
using saving::SaveLock;

namespace {

// Rounds of lock, make and open: a damaged file kept aside and made again takes two; each race
// lost to another game making the same save takes one more.
constexpr int kOpenRounds = 6;

bool Running(long pid) {
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

void SaveStore::Impl::Open() {
  std::error_code error;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
  if (error) {
    Log::Write("Save folder " + Quoted(path.parent_path()) + " cannot be made (" + error.message() +
               "); the save is kept in memory only");
    return;
  }
  std::string reason = "another game keeps making it anew";
  FileState state = FileState::kUnusable;
  bool recovering = false;  // the file was kept aside as damaged and is being made again
  for (int round = 0; round < kOpenRounds; ++round) {
    // Before SQLite opens the file: a second game must not even recover it from damage.
    bool missing = false;
    if (!TakeLock(missing, reason)) {
      if (inUse) return;
      state = FileState::kUnusable;
      break;
    }
    if (missing) {
      const Made made = MakeMissing(recovering, reason);
      if (made == Made::kRaced) continue;
      if (made == Made::kFailed) {
        state = FileState::kUnusable;
        break;
      }
    }
    // Before SQLite opens it for writing: a file of someone else's is never changed.
    if (settings.leaveForeignFiles && saving::IsForeignFile(path, foreign)) {
      lock.Release();
      return;
    }
    RemoveLeftovers();
    state = OpenDatabase(reason);
    if (state != FileState::kDamaged) break;
    // A second failure on a file we just made or copied: stop rather than loop over it.
    if (recovering) {
      reason = "damaged again after recovery: " + reason;
      break;
    }
    const fs::path aside = MoveAside(path);
    if (aside.empty()) {
      Log::Write("Save file " + Quoted(path) + " is damaged (" + reason +
                 ") and cannot be moved aside; the save is kept in memory only");
      lock.Release();
      return;
    }
    Log::Write("Save file " + Quoted(path) + " is damaged (" + reason + "); kept it as " +
               Quoted(aside));
    recovering = true;
  }
  if (state != FileState::kSound) {
    CloseDatabase();
    values.Clear();
    preferences.Clear();
    lock.Release();
    Log::Write("Save file " + Quoted(path) + " cannot be used (" + reason +
               "); the save is kept in memory only");
  }
}

bool SaveStore::Impl::TakeLock(bool& missing, std::string& reason) {
  missing = false;
  switch (lock.Take(path, reason)) {
    case SaveLock::Outcome::kTaken: return true;
    case SaveLock::Outcome::kMissing: missing = true; return true;
    case SaveLock::Outcome::kInUse:
      // Not logged: the store's owner decides whether that refuses the start or not.
      inUse = true;
      return false;
    case SaveLock::Outcome::kNotSupported:
      Log::Write("Save file " + Quoted(path) + " is used without a lock (" + reason +
                 "); another game on it would not be stopped");
      return true;
    case SaveLock::Outcome::kCannotOpen: break;
  }
  return false;
}

SaveStore::Impl::Made SaveStore::Impl::MakeMissing(bool afterDamage, std::string& reason) {
  std::error_code error;
  if (!afterDamage) KeepStrayLogsAside();
  // A save that is gone while its backups are there: the newest good backup holds the progress.
  bool anyBackup = false;
  for (int n = 1; n <= std::max(settings.backupsKept, 1); ++n)
    anyBackup = anyBackup || fs::exists(BackupPath(n), error);
  if (anyBackup) {
    if (!afterDamage) Log::Write("Save file " + Quoted(path) + " is missing, but it has backups");
    bool copyFailed = false;
    const Made restored = RestoreNewestBackup(copyFailed, reason);
    if (restored != Made::kFailed || copyFailed) return restored;
  } else if (afterDamage) {
    Log::Write("Save store started empty: no good backup of " + Quoted(path));
  }
  const Made made = CreateFresh(reason);
  if (made == Made::kMade) startedFresh = true;
  return made;
}

void SaveStore::Impl::KeepStrayLogsAside() {
  std::error_code error;
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path stray = saving::WithSuffix(path, suffix);
    if (!fs::exists(stray, error)) continue;
    const fs::path aside =
        saving::WithSuffix(path, std::string(suffix) + ".orphan-" + saving::UniqueName());
    fs::rename(stray, aside, error);
    Log::Write("Save file " + Quoted(path) + " is missing but its " + (suffix + 1) +
               " was there; kept it as " + Quoted(aside));
  }
}

SaveStore::Impl::Made SaveStore::Impl::Install(const fs::path& made, std::string& reason) {
  // Locked before it has the save's name, so that no other game can take it in between.
  lock.Adopt(made);
  if (saving::MoveNoReplace(made, path)) {
    saving::SyncFolder(path.parent_path());
    return Made::kMade;
  }
  std::error_code error;
  lock.Release();
  fs::remove(made, error);
  if (fs::exists(path, error)) return Made::kRaced;
  reason = "a new save cannot be given its name";
  return Made::kFailed;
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
    for (const std::string_view prefix : {".backup-new", ".restore-", ".new-"}) {
      if (rest.rfind(prefix, 0) != 0) continue;
      // Another game may be making the save at this moment: only a gone maker's files are left.
      std::string_view unique = std::string_view(rest).substr(prefix.size());
      if (!unique.empty() && unique.front() == '-') unique.remove_prefix(1);
      const long maker = saving::MakerOf(unique);
      if (maker == ::getpid() || !Running(maker)) leftovers.push_back(it->path());
    }
  }
  for (const fs::path& file : leftovers) fs::remove(file, error);
}

}  // namespace engine
