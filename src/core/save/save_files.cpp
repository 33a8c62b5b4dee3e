/*
 * Moves, copies and syncs files with POSIX calls and std::filesystem, reporting failure by return
 * value. MoveNoReplace and MoveAside share one rename, which also tells whether a taken name was
 * the obstacle, so that MoveAside knows when another name is worth trying. SyncFile leaves its
 * cause in errno, which CopyToNew turns into a reason. UniqueName and MakerOf must agree on the
 * name format, as one writes the process id that the other reads back.
 */
#include "core/save/save_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <random>
#include <system_error>

namespace engine::saving {
namespace {

namespace fs = std::filesystem;

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

// Renames without replacing anything: a hard link fails when the target exists. Where the file
// system has no hard links, falls back to a test and a rename.
bool RenameNoReplace(const fs::path& from, const fs::path& to, bool& targetExists) {
  targetExists = false;
  // Between link and unlink the file has both names, so a stop there loses no content.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) {
    targetExists = true;
    return false;
  }
  std::error_code error;
  if (fs::exists(to, error) || error) {
    // If the test itself failed, this stays false and MoveAside gives up instead of trying further
    // names.
    targetExists = !error;
    return false;
  }
  fs::rename(from, to, error);
  return !error;
}

}  // namespace

std::string UniqueName() {
  static std::atomic<unsigned> counter{0};
  // Drawn once per process, it tells apart two runs that were given the same process id.
  static const unsigned salt = std::random_device{}();
  return std::to_string(::getpid()) + "-" + std::to_string(salt) + "-" + std::to_string(++counter);
}

bool MoveNoReplace(const fs::path& from, const fs::path& to) {
  bool exists = false;
  return RenameNoReplace(from, to, exists);
}

std::string Quoted(const fs::path& path) {
  std::string text(1, '"');
  text += path.string();
  text += '"';
  return text;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  // Appends to the name itself; /= would make the suffix a path component of its own.
  result += std::string(suffix);
  return result;
}

fs::path MoveAside(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + Timestamp();
  // The stamp counts whole seconds, so a second file moved within the same one gets "-2", the next
  // "-3", up to "-999".
  for (int n = 1; n < 1000; ++n) {
    const fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    bool exists = false;
    if (RenameNoReplace(file, target, exists)) {
      std::error_code error;
      const fs::path wal = WithSuffix(file, "-wal");
      // SQLite finds a log by the database's name plus "-wal", so it has to follow the rename;
      // left behind, it would lie beside the next save put at the old name.
      if (fs::exists(wal, error)) RenameNoReplace(wal, WithSuffix(target, "-wal"), exists);
      const fs::path journal = WithSuffix(file, "-journal");
      if (fs::exists(journal, error))
        RenameNoReplace(journal, WithSuffix(target, "-journal"), exists);
      fs::remove(WithSuffix(file, "-shm"), error);  // rebuilt from the log; no data of its own
      return target;
    }
    if (!exists) return {};
  }
  return {};
}

bool SyncFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  // Taken before close, which may set errno itself.
  const int error = errno;
  ::close(fd);
  errno = error;  // why it failed, for the caller
  return synced;
}

void SyncFolder(const fs::path& folder) {
  // A bare file name has an empty parent path, which means the current folder. Syncing the folder
  // is what makes a rename in it durable.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool CopyToNew(const fs::path& from, const fs::path& to, std::string& reason) {
  std::error_code error;
  if (!fs::copy_file(from, to, error)) {
    reason = error ? error.message() : "it was not copied";
    fs::remove(to, error);
    return false;
  }
  // A full disk can show only here, when the file system places the data it took.
  if (!SyncFile(to)) {
    // Read before the remove below, which can change errno.
    reason = std::error_code(errno, std::generic_category()).message();
    fs::remove(to, error);
    return false;
  }
  return true;
}

long MakerOf(std::string_view nameAfterPrefix) {
  long pid = 0;
  std::size_t n = 0;
  for (; n < nameAfterPrefix.size() && n < 10 && nameAfterPrefix[n] >= '0' &&
         nameAfterPrefix[n] <= '9';
       ++n)
    pid = pid * 10 + (nameAfterPrefix[n] - '0');
  // The digits must end at a dash: "4242-977-1" gives 4242, "4242" gives 0. Eleven digits also
  // give 0, since the loop stops after ten and finds another digit there.
  return n > 0 && n < nameAfterPrefix.size() && nameAfterPrefix[n] == '-' ? pid : 0;
}

}  // namespace engine::saving
