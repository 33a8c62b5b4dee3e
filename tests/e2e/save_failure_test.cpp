// The game when its save cannot be written: a read-only save, a full disk while it recovers from
// damage, a full disk when it closes. Each time the terminal says what happened and what the
// player can do, nothing already saved is lost, and a run whose progress was not saved does not
// exit 0.
//
// A full disk is a limit on the size of the files the game may write (RLIMIT_FSIZE, which the
// game inherits): every write beyond it fails as it would on a disk with no room left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/save_store.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr double kProgress = 4321.0;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A save of some progress and its backup (the close writes one), of more than a full disk holds
// when filler is set.
void MakeSave(const fs::path& save, bool filler = false) {
  engine::SaveStore store(save);
  ASSERT_TRUE(store.HasFile());
  store.SetDouble("Money", kProgress);
  store.SetFloat("Gem", 25.0f);
  for (int n = 0; filler && n < 3000; ++n) store.SetInt("Filler" + std::to_string(n), n);
}

// For the scope, no file may grow beyond `bytes`: a game started meanwhile inherits the limit.
// Writes beyond it fail with an error instead of ending the process with a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
};

// Room for SQLite's shared memory file (32 KiB) and a write-ahead log of two commits of the game,
// not for a third, nor for a copy of a save with filler.
constexpr rlim_t kFullDisk = 32768;

std::vector<std::string> Arguments(const fs::path& save, const char* seconds) {
  return {"--headless", "--seconds", seconds, "--json", "--save", save.string()};
}

struct Ended {
  int code;
  std::string output;
};

Ended RunToEnd(const test::TempFolder& folder, const fs::path& save, bool fullDisk) {
  std::optional<test::GameProcess> game;
  {
    std::optional<FileSizeLimit> limit;
    if (fullDisk) limit.emplace(kFullDisk);
    game.emplace(folder.path(), Arguments(save, "0.5"));
  }
  const int code = game->ExitCode();
  return {code, game->output()};
}

// Makes a file read-only even for root (which writes any file it may not): the immutable flag.
// False when this file system or user cannot.
bool MakeReadOnly(const fs::path& file, bool readOnly) {
  if (::geteuid() != 0) return ::chmod(file.c_str(), readOnly ? 0444 : 0644) == 0;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

TEST(SaveFailure, AReadOnlySaveIsLeftAsItIsAndTheGameSaysHowToUseIt) {
  test::TempFolder folder;
  const fs::path save = folder / "saves" / "save.db";
  fs::create_directories(save.parent_path());
  MakeSave(save);
  const std::string bytes = ReadBytes(save);
  if (!MakeReadOnly(save, true)) GTEST_SKIP() << "this file system has no read-only flag for root";
  const Ended run = RunToEnd(folder, save, false);
  MakeReadOnly(save, false);
  EXPECT_NE(run.code, 0) << "a headless run given --save that cannot save\n" << run.output;
  EXPECT_TRUE(Has(run.output, "it is read-only. Make it writable and start the game again"))
      << run.output;
  EXPECT_FALSE(Has(run.output, "not an error")) << run.output;
  EXPECT_EQ(ReadBytes(save), bytes);
}

TEST(SaveFailure, AFullDiskDuringRecoveryKeepsTheGoodBackupAndSaysOnlyTheCopyFailed) {
  test::TempFolder folder;
  const fs::path save = folder / "saves" / "save.db";
  fs::create_directories(save.parent_path());
  MakeSave(save, true);
  fs::resize_file(save, fs::file_size(save) / 2);  // damage to a save of ours
  const std::string backup = ReadBytes(save.string() + ".backup-1");

  const Ended full = RunToEnd(folder, save, true);
  EXPECT_NE(full.code, 0) << full.output;
  EXPECT_TRUE(Has(full.output, "is damaged")) << full.output;
  EXPECT_TRUE(Has(full.output,
                  "Save backup \"" + save.string() + ".backup-1\" is good but cannot be copied to"))
      << full.output;
  EXPECT_TRUE(
      Has(full.output, "it is kept as it is. Free some disk space and start the game again"))
      << full.output;
  EXPECT_FALSE(Has(full.output, "no good backup")) << full.output;
  EXPECT_FALSE(Has(full.output, "()")) << "every reason is said\n" << full.output;
  EXPECT_EQ(ReadBytes(save.string() + ".backup-1"), backup);

  // With room again, the game plays on from the backup.
  const Ended after = RunToEnd(folder, save, false);
  EXPECT_EQ(after.code, 0) << after.output;
  EXPECT_TRUE(Has(after.output, "started from backup")) << after.output;
  const std::string json = after.output.substr(after.output.rfind("\n{") + 1);
  EXPECT_EQ(nlohmann::json::parse(json.substr(0, json.find('\n')))["moneyStart"].get<double>(),
            kProgress);
}

// The disk fills while the game runs: its commits fail and are tried again while it runs; the one
// at its end is not, and the run says so and fails.
TEST(SaveFailure, ACloseThatCannotCommitSaysTheChangesAreLostAndDoesNotExitZero) {
  test::TempFolder folder;
  const fs::path save = folder / "saves" / "save.db";
  fs::create_directories(save.parent_path());
  MakeSave(save);

  std::optional<test::GameProcess> game;
  {
    FileSizeLimit limit(kFullDisk);
    game.emplace(folder.path(), Arguments(save, "1000000"));
  }
  ASSERT_TRUE(game->WaitForLine("Save commit to")) << game->output();
  game->Signal(SIGTERM);
  const int code = game->ExitCode();
  const std::string& output = game->output();
  EXPECT_EQ(code, 1) << output;
  EXPECT_TRUE(
      Has(output, "); it is tried again shortly, and the changes are kept in memory until then"))
      << output;
  const std::string end = output.substr(output.find('\n', output.find("Save commit to")));
  EXPECT_TRUE(Has(end, "failed as the game closed")) << output;
  EXPECT_TRUE(Has(end, "the changes since the last commit are lost")) << output;
  EXPECT_TRUE(Has(end, "the game's last changes could not be saved")) << output;
  EXPECT_FALSE(Has(end, "tried again")) << "nothing is tried again after the end\n" << output;

  // What was committed is whole.
  engine::SaveStore store(save);
  EXPECT_TRUE(store.HasFile());
  EXPECT_EQ(store.GetDouble("Money"), kProgress);
  EXPECT_FALSE(store.HasKey("Filler0"));
}

}  // namespace
