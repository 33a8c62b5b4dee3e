// One game per save: while a game runs on a save, a second game on it refuses with a clear message
// (or, as a headless run given no save, plays on in memory), and the first game's save is left as
// it is: the first keeps committing, and its values are there once it ends. A game that was killed
// holds nothing.
//
// The first game runs the demo restaurant, whose staff earn money from the start, so that its
// balance in the save changes every commit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/run_game.h"
#include "core/save/save_store.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kInUse = "is in use by another running game";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A game process started in the background, its standard output and error going to a file.
class Game {
 public:
  Game(const std::vector<std::string>& arguments, const fs::path& output) : output_(output) {
    std::vector<std::string> args{GAME_BINARY};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables{"RESTAURANT_ANALYTICS=off"};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("RESTAURANT_ANALYTICS=", 0) != 0) variables.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, GAME_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Game() {
    if (Running()) Kill(SIGKILL);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running() {
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return !status_;
  }
  // Signals the game and waits for it to end; its wait status.
  int Kill(int signal) {
    if (Running()) {
      ::kill(pid_, signal);
      int status = 0;
      if (::waitpid(pid_, &status, 0) == pid_) status_ = status;
    }
    return status_.value_or(-1);
  }
  std::string Output() const { return ReadText(output_); }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  fs::path output_;
};

// The value of a key in the save as a running game committed it, read with a connection of our
// own (a SaveStore would find the save held); nullopt while there is none.
std::optional<double> CommittedValue(const fs::path& save, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<double> value;
  if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM save_values WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, nullptr);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_double(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

// Polls until the condition holds, the game ends, or a minute passes.
bool WaitFor(Game& game, const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    if (!game.Running()) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The save's folder as names and inodes: a file moved aside, replaced or added shows.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    files.insert(entry.path().filename().string() + "#" + std::to_string(info.st_ino));
  }
  return files;
}

nlohmann::json LastLineJson(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return nlohmann::json::parse(text.substr(text.rfind('\n') + 1));
}

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

TEST(OneGamePerSave, ASecondGameOnTheSaveRefusesOrPlaysInMemoryAndTheFirstsSaveStaysWhole) {
  test::TempFolder folder;
  // The save sits where a run without --save looks for it, so that one case can leave it out.
  const fs::path data = folder / "data";
  const fs::path save = data / "idle-restaurant" / "save.db";
  Game first({"--headless", "--json", "--scene", std::string(CONTENT_DIR) + "/scenes/restaurant_demo.json", "--save",
              save.string()},
             folder / "first.log");
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(WaitFor(first, [&] { return CommittedValue(save, "Money").has_value(); })) << first.Output();
  const std::set<std::string> filesBefore = Listing(save.parent_path());
  const double moneyBefore = *CommittedValue(save, "Money");

  struct Case {
    const char* name;
    std::string environment;
    std::string arguments;
    bool refused;
  };
  const Case cases[] = {
      {"--save names it", "", "--headless --seconds 5 --save " + Quote(save), true},
      {"RESTAURANT_SAVE names it", "RESTAURANT_SAVE=" + Quote(save), "--headless --seconds 5", true},
      {"the window, by default", "env -u RESTAURANT_SAVE -u DISPLAY XDG_DATA_HOME=" + Quote(data), "--seconds 5", true},
      {"headless, by default", "env -u RESTAURANT_SAVE XDG_DATA_HOME=" + Quote(data), "--headless --seconds 5 --json",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::GameRun second = test::RunGameWith(c.environment + " RESTAURANT_ANALYTICS=off", c.arguments);
    EXPECT_EQ(Count(second.output, "the save " + save.string() + " " + kInUse), 1) << second.output;
    if (c.refused) {
      EXPECT_NE(second.exitCode, 0) << second.output;
    } else {
      EXPECT_EQ(second.exitCode, 0) << second.output;
      EXPECT_NE(second.output.find("in memory only"), std::string::npos) << second.output;
      EXPECT_GT(LastLineJson(second.output)["frames"].get<int>(), 0);
    }
    EXPECT_TRUE(first.Running()) << first.Output();
  }
  EXPECT_EQ(Listing(save.parent_path()), filesBefore) << "nothing moved aside, replaced or added";

  // The first game goes on committing, and ends with its own values in the save.
  EXPECT_TRUE(WaitFor(first, [&] { return CommittedValue(save, "Money") != moneyBefore; })) << first.Output();
  const int status = first.Kill(SIGTERM);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string output = first.Output();
  EXPECT_EQ(output.find("failed"), std::string::npos) << output;
  EXPECT_EQ(output.find(kInUse), std::string::npos) << output;
  const float moneyEnd = LastLineJson(output)["moneyEnd"].get<float>();
  engine::SaveStore store(save);
  ASSERT_TRUE(store.HasFile());
  EXPECT_FLOAT_EQ(store.GetFloat("Money"), moneyEnd);
  EXPECT_GT(moneyEnd, moneyBefore);
  EXPECT_TRUE(fs::exists(save.string() + ".backup-1")) << "its closing backup";
}

TEST(OneGamePerSave, AKilledGameLeavesTheSaveFree) {
  test::TempFolder folder;
  const fs::path save = folder / "save.db";
  {
    Game killed({"--headless", "--save", save.string()}, folder / "killed.log");
    ASSERT_TRUE(killed.Started());
    ASSERT_TRUE(WaitFor(killed, [&] { return CommittedValue(save, "Money").has_value(); })) << killed.Output();
    ASSERT_TRUE(WIFSIGNALED(killed.Kill(SIGKILL)));
  }
  const test::GameRun next =
      test::RunGameWith("RESTAURANT_ANALYTICS=off", "--headless --seconds 5 --save " + Quote(save));
  EXPECT_EQ(next.exitCode, 0) << next.output;
  EXPECT_EQ(next.output.find(kInUse), std::string::npos) << next.output;
  EXPECT_EQ(next.output.find("damaged"), std::string::npos) << next.output;
}

}  // namespace
