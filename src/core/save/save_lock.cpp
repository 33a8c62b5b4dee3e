#include "core/save/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/save/save_files.h"

namespace engine::saving {
namespace {

namespace fs = std::filesystem;

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

fs::path SaveLock::LockFileOf(const fs::path& saveFile) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(saveFile, error);
  return WithSuffix(error ? saveFile : canonical, ".lock");
}

SaveLock::Outcome SaveLock::Take(const fs::path& saveFile, std::string& reason) {
  Release();
  const fs::path lockFile = LockFileOf(saveFile);
  int fd = -1;
  do {
    // Read-only is enough for a lock, and works on a lock file made by someone else.
    fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    reason = "its lock file " + Quoted(lockFile) + " cannot be made (" + ErrorText(errno) + ")";
    return Outcome::kNoLockFile;
  }
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    fd_ = fd;
    return Outcome::kTaken;
  }
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) return Outcome::kInUse;
  reason = "its lock file " + Quoted(lockFile) + " cannot be locked (" + ErrorText(error) + ")";
  return Outcome::kNotSupported;
}

void SaveLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the open file ends its lock
  fd_ = -1;
}

}  // namespace engine::saving
