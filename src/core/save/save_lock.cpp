#include "core/save/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

namespace engine::saving {
namespace {

namespace fs = std::filesystem;

using FileId = std::pair<dev_t, ino_t>;

std::string ErrorText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// The files this process holds locks on.
struct HeldFiles {
  std::mutex mutex;
  std::set<FileId> ids;
};

HeldFiles& Held() {
  static HeldFiles held;
  return held;
}

FileId IdOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

bool HeldHere(const FileId& id) {
  HeldFiles& held = Held();
  const std::lock_guard<std::mutex> guard(held.mutex);
  return held.ids.count(id) != 0;
}

void SetHeld(const FileId& id, bool isHeld) {
  HeldFiles& held = Held();
  const std::lock_guard<std::mutex> guard(held.mutex);
  if (isHeld)
    held.ids.insert(id);
  else
    held.ids.erase(id);
}

int OpenForLock(const fs::path& file) {
  int fd = -1;
  do {
    // Read-only is enough for a lock and works on a save the user may not write. Non-blocking, so
    // that a path naming a pipe does not wait for a writer.
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int LockNow(int fd) {
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// The name still reaches the file the descriptor has open.
bool NameReaches(const fs::path& file, const FileId& id) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && IdOf(info) == id;
}

}  // namespace

SaveLock::Outcome SaveLock::Take(const fs::path& saveFile, std::string& reason) {
  Release();
  // A holder that replaces its file (recovering it from damage) can do so between the steps
  // below; then the name reaches another file, and the next round looks again.
  for (int round = 0; round < 8; ++round) {
    struct stat named {};
    if (::stat(saveFile.c_str(), &named) != 0) {
      if (errno == ENOENT) return Outcome::kMissing;
      reason = ErrorText(errno);
      return Outcome::kCannotOpen;
    }
    // Opening and closing it here would end this process's SQLite locks on it.
    if (HeldHere(IdOf(named))) return Outcome::kInUse;
    const int fd = OpenForLock(saveFile);
    if (fd < 0) {
      if (errno == ENOENT) continue;
      reason = ErrorText(errno);
      return Outcome::kCannotOpen;
    }
    struct stat opened {};
    ::fstat(fd, &opened);
    if (IdOf(opened) != IdOf(named)) {
      ::close(fd);
      continue;
    }
    if (const int error = LockNow(fd); error != 0) {
      ::close(fd);
      if (error == EWOULDBLOCK) return Outcome::kInUse;
      reason = "it cannot be locked (" + ErrorText(error) + ")";
      return Outcome::kNotSupported;
    }
    if (!NameReaches(saveFile, IdOf(opened))) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
    SetHeld(IdOf(opened), true);
    return Outcome::kTaken;
  }
  return Outcome::kInUse;  // it keeps changing under us: someone works on it
}

bool SaveLock::Adopt(const fs::path& madeFile) {
  Release();
  const int fd = OpenForLock(madeFile);
  if (fd < 0) return false;
  if (LockNow(fd) != 0) {
    ::close(fd);
    return false;
  }
  struct stat info {};
  ::fstat(fd, &info);
  fd_ = fd;
  SetHeld(IdOf(info), true);
  return true;
}

void SaveLock::Release() {
  if (fd_ < 0) return;
  struct stat info {};
  if (::fstat(fd_, &info) == 0) SetHeld(IdOf(info), false);
  ::close(fd_);  // closing the only descriptor of the open file ends its lock
  fd_ = -1;
}

}  // namespace engine::saving
