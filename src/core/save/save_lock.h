// One store per save file, across processes and within one: an exclusive lock on a lock file
// beside the save ("save.db.lock"), taken before SQLite opens the save and held until the store
// closes.
//
// The lock is the operating system's (flock): it belongs to the open file, so it ends with the
// process however that ends, and a game that crashed or was killed never leaves a stale lock.
// The lock file itself stays (empty) when the lock is released: removing it would let a game that
// opened the old file and one that made a new one both think they hold the save. A second store
// on the same file in the same process opens the lock file again and so finds it taken too.
//
// The lock file is named after the save's canonical path, so that two spellings of one save (a
// relative path, a symbolic link) share one lock. The descriptor is closed on exec, so a program
// that the game starts does not hold the save.
#pragma once

#include <filesystem>
#include <string>

namespace engine::saving {

class SaveLock {
 public:
  enum class Outcome {
    kTaken,
    kInUse,         // another store, of this process or another one, holds it
    kNoLockFile,    // the lock file cannot be made or opened (the folder is not writable)
    kNotSupported,  // the file system refuses locks
  };

  SaveLock() = default;
  ~SaveLock() { Release(); }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // Takes the lock of saveFile, never waiting. reason says why when the outcome is kNoLockFile or
  // kNotSupported.
  Outcome Take(const std::filesystem::path& saveFile, std::string& reason);
  void Release();
  bool Held() const { return fd_ >= 0; }

  static std::filesystem::path LockFileOf(const std::filesystem::path& saveFile);

 private:
  int fd_ = -1;
};

}  // namespace engine::saving
