// Opening a save: its folder, then the file, recovering from damage.
#include <sqlite3.h>

#include <system_error>

#include "core/save/save_store_impl.h"

namespace engine {

namespace fs = std::filesystem;
using saving::FileState;
using saving::MoveAside;
using saving::Quoted;

void SaveStore::Impl::Open() {
  std::error_code error;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
  if (error) {
    Log::Write("Save folder " + Quoted(path.parent_path()) + " cannot be made (" + error.message() +
               "); the save is kept in memory only");
    return;
  }
  std::string reason;
  FileState state = OpenDatabase(reason);
  if (state == FileState::kDamaged) {
    const fs::path aside = MoveAside(path);
    if (aside.empty()) {
      Log::Write("Save file " + Quoted(path) + " is damaged (" + reason +
                 ") and cannot be moved aside; the save is kept in memory only");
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
    Log::Write("Save file " + Quoted(path) + " cannot be used (" + reason + "); the save is kept in memory only");
  }
}

}  // namespace engine
