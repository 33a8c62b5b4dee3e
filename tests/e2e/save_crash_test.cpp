// The save store under SIGKILL: a child process writes a changing set of values every frame and is
// killed at random moments; after each kill the file must open sound, hold the values of exactly
// one commit, and have lost at most the last second of writes.
//
// The child is this test program run again with --gtest_filter=SaveCrashChild.Writer and the
// environment variable SAVE_CRASH_CHILD set. SAVE_CRASH_RUNS sets the number of kills (100 by
// default) and SAVE_CRASH_SEED the random kill moments.
//
// The whole game under SIGKILL: the game program runs the demo restaurant headless on one save
// and is killed at random moments, a few dozen times (GAME_KILL_RUNS asks for more, 1000 for the
// long run); after each kill the save opens sound, without damage, and holds at least what the
// game had committed before the kill, as a reader watching the file saw it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/save/save_store.h"
#include "core/scene/log.h"
#include "support/game_process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildVariable = "SAVE_CRASH_CHILD";    // the save file the child writes
constexpr const char* kReportVariable = "SAVE_CRASH_REPORT";  // where it records its last frame
// The child's store clock runs at this many frames a second, whatever the wall clock does, so that
// "at most the last second" is a number of frames.
constexpr int kFramesPerSecond = 60;
constexpr int kSlots = 16;
constexpr std::size_t kBoardCells = 100;

engine::SaveStoreSettings ChildSettings() {
  engine::SaveStoreSettings settings;
  settings.commitInterval = 1.0;
  settings.backupInterval = 5.0;  // often, so that kills land in backups too
  settings.backupsKept = 3;
  return settings;
}

// What frame n writes. Every key is a function of the last frame committed, so one commit's values
// are recognisable: a key left from another commit shows.
struct Expected {
  static int SlotFrame(int frame, int slot) {
    // The last frame <= `frame` with frame % kSlots == slot; 0 when there was none.
    const int back = ((frame - slot) % kSlots + kSlots) % kSlots;
    return frame - back > 0 ? frame - back : 0;
  }
  static bool HasGone(int frame) { return frame % 3 != 0; }
};

void WriteFrame(engine::SaveStore& store, int n) {
  store.SetInt("Frame", n);
  store.SetFloat("FrameFloat", static_cast<float>(n));
  store.SetBool("FrameOdd", n % 2 == 1);
  store.SetIntList("FrameList", {n, -n, n % 7});
  store.SetIntList("Board", std::vector<int>(kBoardCells, n));
  store.SetInt("Slot" + std::to_string(n % kSlots), n);
  if (Expected::HasGone(n))
    store.SetInt("Gone", n);
  else
    store.DeleteKey("Gone");
}

// The child: writes frames as fast as it can until it is killed (or 30 s pass), recording each
// finished frame in the report file.
TEST(SaveCrashChild, Writer) {
  const char* savePath = std::getenv(kChildVariable);
  const char* reportPath = std::getenv(kReportVariable);
  if (!savePath || !reportPath) GTEST_SKIP() << "runs only as the crash test's child";
  const int report = ::open(reportPath, O_WRONLY | O_CLOEXEC);
  ASSERT_GE(report, 0);
  engine::SaveStore store(savePath, ChildSettings());
  ASSERT_TRUE(store.HasFile());
  const int start = store.GetInt("Frame", 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int f = 1; std::chrono::steady_clock::now() < deadline; ++f) {
    const std::int64_t n = start + f;
    WriteFrame(store, static_cast<int>(n));
    store.Tick(static_cast<double>(f) / kFramesPerSecond);
    // A plain write lands in the page cache at once, so it survives the kill.
    ASSERT_EQ(::pwrite(report, &n, sizeof n, 0), static_cast<ssize_t>(sizeof n));
  }
  ::close(report);
}

std::int64_t ReadReport(const fs::path& path) {
  std::int64_t n = -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    if (::pread(fd, &n, sizeof n, 0) != static_cast<ssize_t>(sizeof n)) n = -1;
    ::close(fd);
  }
  return n;
}

void ResetReport(const fs::path& path) {
  const std::int64_t none = -1;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, &none, sizeof none), static_cast<ssize_t>(sizeof none));
  ::close(fd);
}

pid_t StartChild(const fs::path& save, const fs::path& report) {
  std::vector<std::string> variables;
  for (char** e = environ; *e; ++e) variables.emplace_back(*e);
  variables.push_back(std::string(kChildVariable) + "=" + save.string());
  variables.push_back(std::string(kReportVariable) + "=" + report.string());
  std::vector<char*> envp;
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string program = "/proc/self/exe";
  std::string filter = "--gtest_filter=SaveCrashChild.Writer";
  char* argv[] = {program.data(), filter.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// A read-only connection cannot recover a write-ahead log whose index a kill left unmade, so a
// check of a save whose game has stopped may open it for writing (writable), as the game would.
std::string IntegrityCheck(const fs::path& file, bool writable = false) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  const int mode = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(file.c_str(), &db, mode, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

bool AnyDamagedFile(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find("damaged") != std::string::npos) return true;
  }
  return false;
}

// Checks that the store holds the values of one commit and returns that commit's frame.
int CheckOneCommit(const engine::SaveStore& store) {
  const int c = store.GetInt("Frame", 0);
  EXPECT_EQ(store.GetFloat("FrameFloat", 0.0f), static_cast<float>(c));
  EXPECT_EQ(store.GetBool("FrameOdd", false), c % 2 == 1);
  if (c > 0) {
    EXPECT_EQ(store.GetIntList("FrameList"), (std::vector<int>{c, -c, c % 7}));
    EXPECT_EQ(store.GetIntList("Board"), std::vector<int>(kBoardCells, c));
    if (Expected::HasGone(c)) {
      EXPECT_EQ(store.GetInt("Gone", -1), c);
    } else {
      EXPECT_FALSE(store.HasKey("Gone"));
    }
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    const int expected = Expected::SlotFrame(c, slot);
    EXPECT_EQ(store.GetInt("Slot" + std::to_string(slot), 0), expected)
        << "slot " << slot << " at frame " << c;
  }
  return c;
}

int RunsWanted() {
  const char* text = std::getenv("SAVE_CRASH_RUNS");
  const int runs = text ? std::atoi(text) : 0;
  return runs > 0 ? runs : 100;
}

TEST(SaveCrash, KilledWriterLeavesOneWholeCommitAndLosesAtMostASecond) {
  std::string pattern = (fs::path(::testing::TempDir()) / "save-crash-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path save = folder / "save.db";
  const fs::path report = folder / "report";
  const fs::path snapshot = folder / "snapshot";

  const char* seedText = std::getenv("SAVE_CRASH_SEED");
  const auto seed = seedText ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10))
                             : std::random_device{}();
  SCOPED_TRACE("SAVE_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(50, 400);

  const int runs = RunsWanted();
  int committed = 0;  // the frame that the last check found
  int runsWithCommits = 0, killsBeforeFirstFrame = 0, maxLost = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ResetReport(report);
    const pid_t child = StartChild(save, report);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
    const std::int64_t lastFrame = ReadReport(report);

    // Check a copy of the files exactly as the kill left them, so that the next child opens the
    // crashed state itself. The shared-memory index is not copied: it is rebuilt from the log.
    fs::remove_all(snapshot);
    fs::create_directory(snapshot);
    for (const char* suffix : {"", "-wal"}) {
      const fs::path from = save.string() + suffix;
      if (fs::exists(from)) fs::copy_file(from, snapshot / ("save.db" + std::string(suffix)));
    }
    if (!fs::exists(snapshot / "save.db")) {
      // Killed before the first child ever made the file.
      ASSERT_EQ(committed, 0);
      continue;
    }
    ASSERT_FALSE(AnyDamagedFile(folder)) << "a child found the file damaged";
    engine::Log::Clear();
    int c = 0;
    {
      engine::SaveStore store(snapshot / "save.db", ChildSettings());
      ASSERT_TRUE(store.HasFile());
      for (const auto& line : engine::Log::Lines()) ADD_FAILURE() << line;
      ASSERT_EQ(IntegrityCheck(snapshot / "save.db"), "ok");
      c = CheckOneCommit(store);
    }
    ASSERT_FALSE(AnyDamagedFile(snapshot));
    for (int n = 1; n <= 3; ++n) {
      const fs::path backup = save.string() + ".backup-" + std::to_string(n);
      if (fs::exists(backup)) {
        EXPECT_EQ(IntegrityCheck(backup), "ok") << backup;
      }
    }

    // The child started from `committed`; its first tick starts the clock, so it commits at
    // frames committed + 1 + k * kFramesPerSecond.
    const int start = committed;
    EXPECT_GE(c, start) << "a commit went missing";
    if (c != start) {
      EXPECT_EQ((c - start - 1) % kFramesPerSecond, 0) << "not a commit point: " << c;
    }
    if (lastFrame < 0) {
      EXPECT_EQ(c, start) << "committed without finishing a frame";
      ++killsBeforeFirstFrame;
    } else {
      // Lost: the frames finished after the last commit; the kill may also fall between a
      // commit and its frame's report.
      EXPECT_LE(c, lastFrame + 1);
      EXPECT_LE(lastFrame - c, kFramesPerSecond)
          << "lost more than a second: frames " << c << " to " << lastFrame;
      maxLost = std::max(maxLost, static_cast<int>(lastFrame - c));
    }
    if (c > start) ++runsWithCommits;
    committed = c;
    if (::testing::Test::HasFailure()) break;
  }
  std::printf(
      "save crash: %d kills, %d with new commits, %d before the first frame, at most %d frames "
      "lost, "
      "last frame committed %d\n",
      runs, runsWithCommits, killsBeforeFirstFrame, maxLost, committed);
  std::error_code error;
  if (!::testing::Test::HasFailure()) fs::remove_all(folder, error);
}

// The balance as the running game committed it, read with a connection of our own; nullopt
// while there is none. writable: as for IntegrityCheck, once the game has stopped.
std::optional<double> CommittedMoney(const fs::path& save, bool writable = false) {
  sqlite3* db = nullptr;
  std::optional<double> value;
  const int mode = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(save.c_str(), &db, mode, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM save_values WHERE key = 'Money'", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      value = sqlite3_column_double(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

int GameKillsWanted() {
  const char* text = std::getenv("GAME_KILL_RUNS");
  const int runs = text ? std::atoi(text) : 0;
  return runs > 0 ? runs : 30;
}

TEST(SaveCrash, KilledGameLeavesASoundSaveAndLosesNothingCommitted) {
  std::string pattern = (fs::path(::testing::TempDir()) / "game-kill-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path save = folder / "saves" / "save.db";
  const char* seedText = std::getenv("SAVE_CRASH_SEED");
  const auto seed = seedText ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10))
                             : std::random_device{}();
  SCOPED_TRACE("SAVE_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(100, 2500);
  const std::vector<std::string> arguments{
      "--headless", "--scene", std::string(CONTENT_DIR) + "/scenes/restaurant_demo.json", "--save",
      save.string()};
  const int runs = GameKillsWanted();
  double lastSeen = -1;  // the newest balance a reader saw committed, over all runs
  int runsWithCommits = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    test::GameProcess game(folder, arguments);
    ASSERT_TRUE(game.started()) << game.output();
    // Killed at any moment from the start, loading included; most kills land while it plays.
    const bool whilePlaying = run % 4 != 0;
    if (whilePlaying) {
      ASSERT_TRUE(game.WaitForLine("Scene restaurant_demo runs", std::chrono::seconds(60)))
          << game.output();
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(random));
    double seenThisRun = lastSeen;
    while (std::chrono::steady_clock::now() < deadline) {
      if (const auto money = CommittedMoney(save)) seenThisRun = *money;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    game.Signal(SIGKILL);
    const auto status = game.Wait();
    ASSERT_TRUE(status);
    const std::string& output = game.output();
    for (const char* bad : {"damaged", "cannot be used", "failed", "started empty"}) {
      EXPECT_EQ(output.find(bad), std::string::npos) << bad << " in:\n" << output;
    }
    if (!fs::exists(save)) {
      ASSERT_LT(lastSeen, 0) << "the save went missing";
      continue;
    }
    ASSERT_FALSE(AnyDamagedFile(save.parent_path())) << output;
    EXPECT_EQ(IntegrityCheck(save, /*writable=*/true), "ok");
    // Everything seen committed before the kill is in the save after it.
    const auto money = CommittedMoney(save, /*writable=*/true);
    if (seenThisRun >= 0) {
      ASSERT_TRUE(money.has_value());
      EXPECT_GE(*money, seenThisRun) << "committed progress was lost";
    }
    if (money && *money > lastSeen) ++runsWithCommits;
    if (money) lastSeen = std::max(lastSeen, *money);
    if (::testing::Test::HasFailure()) break;
  }
  // The save opens as the game would open it, and the last game's progress is there.
  {
    engine::Log::Clear();
    engine::SaveStore store(save);
    EXPECT_TRUE(store.HasFile());
    for (const auto& line : engine::Log::Lines()) ADD_FAILURE() << line;
    if (lastSeen >= 0) {
      EXPECT_GE(store.GetDouble("Money"), lastSeen);
    }
  }
  std::printf("game kills: %d, %d with new commits, last balance %.0f\n", runs, runsWithCommits,
              lastSeen);
  std::error_code error;
  if (!::testing::Test::HasFailure()) fs::remove_all(folder, error);
}

}  // namespace
