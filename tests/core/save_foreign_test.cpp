// A store told to leave foreign files alone (a save the player named): a file that is not
// recognisably a save of this game is left exactly as it is and the store says what it is; a save
// of this game that is damaged is still kept aside and recovered from its backup.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "core/save/save_store.h"
#include "core/scene/log.h"
#include "support/save_files.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveStore;
using test::ReadBytes;
using test::Sql;
using test::WriteBytes;

// Every file below the folder with its bytes (a pipe is never read: it would wait).
std::map<std::string, std::string> Contents(const fs::path& folder) {
  // Sorted by relative path, so two snapshots compare equal whatever order the folder is walked
  // in. Folders get an entry too, which makes a new empty one show up.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file()
                                                             ? ReadBytes(entry.path())
                                                         : entry.is_directory() ? "<folder>"
                                                                                : "<other>";
  return files;
}

// Used from both sides: with a strange application id these tables make a foreign file, without
// one they pass as a save of an earlier version. There is no save_meta table here.
constexpr const char* kOurTables =
    "CREATE TABLE save_values (id INTEGER PRIMARY KEY, key TEXT NOT NULL, type INTEGER NOT NULL, "
    "value);"
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT "
    "ROWID;";

class SaveForeignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "save-foreign-XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable string, which holds the real folder
    // name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    file_ = folder_ / "save.db";
  }
  void TearDown() override {
    // The overload with an error code does not throw on a failed removal, so cleaning up cannot
    // hide the result of the test.
    std::error_code error;
    fs::remove_all(folder_, error);
  }
  void Clean() {
    // All cases of a test share one folder and one log; leftovers of the last case would end up in
    // the snapshot or satisfy a log check.
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
    engine::Log::Clear();
  }
  // A save of this game with a backup of the same progress.
  void MakeSave() {
    SaveStore store(file_);
    // The store closes at the end of this scope, which writes the backup that recovery later
    // relies on.
    store.SetInt("Round", 7);
  }

  static engine::SaveStoreSettings Named() {
    engine::SaveStoreSettings settings;
    settings.leaveForeignFiles = true;
    return settings;
  }

  fs::path folder_;
  fs::path file_;
};

TEST_F(SaveForeignTest, AFileThatIsNotASaveOfThisGameIsLeftAsItIs) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    // Compared with ForeignReason() word for word, so a change of wording there has to be made
    // here too.
    const char* what;
  };
  const Case cases[] = {
      {"a folder of documents",
       [](const fs::path& s) {
         fs::create_directory(s);
         WriteBytes(s / "letter.txt", "Dear ...");
       },
       "a folder"},
      {"a named pipe", [](const fs::path& s) { ASSERT_EQ(::mkfifo(s.c_str(), 0600), 0); },
       "not a plain file"},
      {"a text file", [](const fs::path& s) { WriteBytes(s, "notes\n"); }, "not a database"},
      {"an empty file", [](const fs::path& s) { WriteBytes(s, ""); }, "an empty file"},
      {"random bytes",
       [](const fs::path& s) {
         // The fixed seed gives the same bytes on every run, so a failure can be repeated.
         std::mt19937 random(3);
         std::string bytes(5000, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         WriteBytes(s, bytes);
       },
       "not a database"},
      {"a database header alone",
       [](const fs::path& s) {
         // The length of 16 keeps the zero byte that ends SQLite's magic text. With the 40 bytes
         // after it the file has 56, which ends before offset 68, where SQLite's header stores the
         // application id.
         WriteBytes(s, std::string("SQLite format 3\0", 16) + std::string(40, '\1'));
       },
       "a database too short to show whose it is"},
      {"another program's database",
       [](const fs::path& s) { Sql(s, "CREATE TABLE notes (text TEXT)"); },
       "the database of another program"},
      {"the game's tables under another application id",
       [](const fs::path& s) { Sql(s, std::string("PRAGMA application_id = 7;") + kOurTables); },
       "the database of another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    MakeSave();  // backups of a save that stood here once are no reason to move the file
    fs::remove(file_);
    c.make(file_);
    // A failed ASSERT inside the lambda only leaves the lambda, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    const auto before = Contents(folder_);
    {
      // The inner scope closes the store before the folder is compared, so anything written on
      // closing, such as the value set below, would be noticed.
      SaveStore store(file_, Named());
      EXPECT_EQ(store.ForeignReason(), c.what);
      EXPECT_FALSE(store.HasFile());
      EXPECT_FALSE(store.InUseElsewhere());
      store.SetInt("Round", 1);
    }
    EXPECT_EQ(Contents(folder_), before) << "nothing moved, changed or added";
    EXPECT_FALSE(engine::Log::Contains("damaged")) << "its owner says what it means";
  }
}

TEST_F(SaveForeignTest, ADamagedSaveOfThisGameIsStillKeptAsideAndRecovered) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  };
  const Case cases[] = {
      {"cut to half", [](const fs::path& s) { fs::resize_file(s, fs::file_size(s) / 2); }},
      {"other columns",
       [](const fs::path& s) { Sql(s, "ALTER TABLE save_values ADD COLUMN extra"); }},
      {"a row that does not match the checksum",
       [](const fs::path& s) { Sql(s, "UPDATE save_values SET value = 8 WHERE key = 'Round'"); }},
      {"a newer schema",
       [](const fs::path& s) { Sql(s, "UPDATE save_meta SET value = 99 WHERE key = 'schema'"); }},
      {"a save of an earlier version with a row that cannot be read",
       [](const fs::path& s) {
         fs::remove(s);
         // The row holds 1 where the backup holds 7, so reading 7 below proves that the value came
         // from the backup.
         Sql(s, std::string(kOurTables) + "INSERT INTO save_values VALUES (1, 'Round', 9, 1)");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    MakeSave();
    c.damage(file_);
    if (HasFatalFailure()) return;
    SaveStore store(file_, Named());
    // An empty reason means the file was recognised as the game's own, the condition for moving it
    // aside despite the setting.
    EXPECT_EQ(store.ForeignReason(), "");
    EXPECT_TRUE(store.HasFile());
    // In the checksum case the file itself says 8; 7 can only come from the backup made before the
    // damage.
    EXPECT_EQ(store.GetInt("Round"), 7);
    EXPECT_TRUE(engine::Log::Contains("is damaged"));
    EXPECT_TRUE(engine::Log::Contains("started from backup"));
  }
}

}  // namespace
