// Which paths --record FILE may write: never the save or the files the store keeps beside it,
// never the game's content or a scene the run reads, never an existing file that is not an input
// script (a recording of a run replaces only an older recording or script).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace app {

// What a recording must not write over, whatever the name given to --record.
struct RecordGuard {
  std::filesystem::path save;           // the save, and every file named after it in its folder
                                        // (its log, lock, backups, damaged copies kept aside)
  std::filesystem::path contentFolder;  // the game's scenes, templates and tables: nothing in it
  std::vector<std::filesystem::path> inputs;  // other files the run reads (a scene given by path)
};

// A record path refused; the message names the path, why, and what to do instead.
class RecordRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws RecordRefused unless path may be written; true when it names an input script that the
// recording is to replace, false when it names no file yet.
bool CheckRecordTarget(const std::filesystem::path& path, const RecordGuard& guard);

}  // namespace app
