// One game per save: while a game runs on a save, a second game on it refuses with a clear message
// (or, as a headless run given no save, plays on in memory), and the first game's save is left as
// it is: the first keeps committing, and its values are there once it ends. The save is held under
// any name (a hard link in another folder too), and no file beside it can be removed to free it. A
// game that was killed holds nothing.
//
// The first game runs the demo restaurant, whose staff earn money from the start, so that its
// balance in the save changes every commit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/save_store.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kInUse = "is in use by another running game";

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The value of a key in the save as a running game committed it, read with a connection of our
// own (a SaveStore would find the save held); nullopt while there is none.
std::optional<double> CommittedValue(const fs::path& save, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<double> value;
  if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM save_values WHERE key = ?1", -1, &stmt,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, nullptr);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_double(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

// Polls until the condition holds or the game's time-out passes.
bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + test::kGameTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A game run to its end: its exit code, everything it printed, and its standard output alone
// (where the summary is, whole: the other stream's lines can fall inside it in the mix).
struct Ended {
  int code;
  std::string output;
  std::string standardOutput;
};
Ended RunToEnd(const fs::path& folder, const std::vector<std::string>& arguments,
               const test::Environment& environment = {}) {
  test::GameProcess game(folder, arguments, environment);
  const int code = game.ExitCode();
  return {code, game.output(), game.standardOutput()};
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

// The run's summary: the last line that is a JSON object. Log lines on the other stream may come
// after it in a combined output.
nlohmann::json LastLineJson(const std::string& text) {
  const std::size_t found = text.rfind("\n{");
  const std::size_t start = found == std::string::npos ? 0 : found + 1;
  return nlohmann::json::parse(text.substr(start, text.find('\n', start) - start));
}

TEST(OneGamePerSave, ASecondGameOnTheSaveRefusesOrPlaysInMemoryAndTheFirstsSaveStaysWhole) {
  test::TempFolder folder;
  // The save sits where a run without --save looks for it, so that one case can leave it out.
  const fs::path data = folder / "data";
  const fs::path save = data / "idle-restaurant" / "save.db";
  test::GameProcess first(folder.path(), {"--headless", "--json", "--scene",
                                          std::string(CONTENT_DIR) + "/scenes/restaurant_demo.json",
                                          "--save", save.string()});
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(WaitFor([&] { return CommittedValue(save, "Money").has_value(); })) << first.output();
  // A lock kept in a file of its own beside the save would be gone now: the save itself is locked.
  for (const auto& entry : fs::directory_iterator(save.parent_path()))
    if (entry.path().extension() == ".lock") fs::remove(entry.path());
  // Another name for the same file, in another folder.
  const fs::path link = folder / "links" / "save.db";
  fs::create_directories(link.parent_path());
  fs::create_hard_link(save, link);
  const std::set<std::string> filesBefore = Listing(save.parent_path());
  const double moneyBefore = *CommittedValue(save, "Money");

  struct Case {
    const char* name;
    test::Environment environment;
    std::vector<std::string> arguments;
    bool refused;
  };
  const fs::path elsewhere = folder / "second";
  const Case cases[] = {
      {"--save names it", {}, {"--headless", "--seconds", "5", "--save", save.string()}, true},
      {"--save names a hard link to it",
       {},
       {"--headless", "--seconds", "5", "--save", link.string()},
       true},
      {"RESTAURANT_SAVE names it",
       {{"RESTAURANT_SAVE", save.string()}},
       {"--headless", "--seconds", "5"},
       true},
      {"the window, by default",
       {{"RESTAURANT_SAVE", std::nullopt},
        {"DISPLAY", std::nullopt},
        {"XDG_DATA_HOME", data.string()}},
       {"--seconds", "5"},
       true},
      {"headless, by default",
       {{"RESTAURANT_SAVE", std::nullopt}, {"XDG_DATA_HOME", data.string()}},
       {"--headless", "--seconds", "5", "--json"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(elsewhere);
    const auto [code, output, standardOutput] = RunToEnd(elsewhere, c.arguments, c.environment);
    const fs::path named = c.arguments.back() == link.string() ? link : save;
    EXPECT_EQ(Count(output, "the save " + named.string() + " " + kInUse), 1) << output;
    if (c.refused) {
      EXPECT_NE(code, 0) << output;
    } else {
      EXPECT_EQ(code, 0) << output;
      EXPECT_NE(output.find("in memory only"), std::string::npos) << output;
      EXPECT_GT(LastLineJson(standardOutput)["frames"].get<int>(), 0);
    }
  }
  EXPECT_EQ(Listing(save.parent_path()), filesBefore) << "nothing moved aside, replaced or added";

  // The first game goes on committing, and ends with its own values in the save.
  EXPECT_TRUE(WaitFor([&] { return CommittedValue(save, "Money") != moneyBefore; }))
      << first.output();
  first.Signal(SIGTERM);
  EXPECT_EQ(first.ExitCode(), 0);
  const std::string output = first.output();
  EXPECT_EQ(output.find("failed"), std::string::npos) << output;
  EXPECT_EQ(output.find(kInUse), std::string::npos) << output;
  const float moneyEnd = LastLineJson(first.standardOutput())["moneyEnd"].get<float>();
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
    test::GameProcess killed(folder.path(), {"--headless", "--save", save.string()});
    ASSERT_TRUE(killed.started());
    ASSERT_TRUE(WaitFor([&] { return CommittedValue(save, "Money").has_value(); }))
        << killed.output();
    killed.Signal(SIGKILL);
    const auto status = killed.Wait();
    ASSERT_TRUE(status && WIFSIGNALED(*status));
  }
  const Ended after =
      RunToEnd(folder.path(), {"--headless", "--seconds", "5", "--save", save.string()});
  EXPECT_EQ(after.code, 0) << after.output;
  EXPECT_EQ(after.output.find(kInUse), std::string::npos) << after.output;
  EXPECT_EQ(after.output.find("damaged"), std::string::npos) << after.output;
}

}  // namespace
