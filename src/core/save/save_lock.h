// One store per save file, across processes and within one: an exclusive lock on the save file
// itself, taken before SQLite opens it and held until the store closes.
//
// The lock belongs to the file, not to a name: every path that reaches the file (a relative path,
// a symbolic link, a hard link) finds it taken, and no lock file exists that could be removed
// while a game runs. It is the operating system's (flock on a descriptor of the save), so it ends
// with the process however that ends, and a game that crashed or was killed never leaves a stale
// lock. flock and SQLite's own byte-range locks do not interfere.
//
// A file that is not there yet cannot be locked by its name: a store that makes the save (a new
// one, or a copy of a backup) makes it under a temporary name, locks it there (Adopt) and only
// then gives it the save's name, without replacing anything. A store that loses that race finds
// the winner's file, and its lock, when it tries again.
//
// Within one process the locked files are also kept in a list: a second store on a held file
// learns from it that the file is taken without opening it, since closing any descriptor of a
// file ends the process's SQLite locks on it. The descriptors are closed on exec, so a program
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
    kMissing,       // no file by that name: the caller makes one (Adopt) and tries again
    kCannotOpen,    // the file cannot be opened to lock it (no permission, say)
    kNotSupported,  // the file system refuses locks
  };

  SaveLock() = default;
  ~SaveLock() { Release(); }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // Takes the lock of the file that saveFile names, never waiting. reason says why when the
  // outcome is kCannotOpen or kNotSupported.
  Outcome Take(const std::filesystem::path& saveFile, std::string& reason);
  // Locks a file that this store has just made and that nobody else knows of yet, before it is
  // given the save's name (the lock stays with the file through the rename). The lock held before,
  // if any, is released. False when the file cannot be locked; it is then held by nothing.
  bool Adopt(const std::filesystem::path& madeFile);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine::saving
