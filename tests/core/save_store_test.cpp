// The save store: typed values through close and reopen, wrong-type reads, commit timing, damaged
// files and backups, one store per file, preferences in the same file, the current store, and where
// the file lives.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/save/save_paths.h"
#include "core/save/save_store.h"
#include "core/scene/log.h"
#include "core/scene/preferences.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveStore;

// Takes the whole file byte for byte: binary mode keeps line ends, and stream iterators skip no
// white space. A file that cannot be opened gives an empty string instead of an error, so compare
// the result with known bytes.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Works in two ways. Without an offset it makes the file or replaces all of it; with an offset of
// 0 or more it overwrites bytes in place and keeps the rest, for which the file must exist
// already.
void WriteBytes(const fs::path& path, const std::string& bytes, std::streamoff offset = -1) {
  if (offset < 0) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return;
  }
  // Both in and out are needed: out alone would cut the file to nothing on opening, and the damage
  // under test is one bad page in an otherwise whole file.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(offset);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files in the folder whose name contains the text.
std::vector<fs::path> FilesWith(const fs::path& folder, std::string_view text) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(text) != std::string::npos)
      found.push_back(entry.path());
  }
  // A directory iterator gives entries in no fixed order; sorting by path makes found[0] the same
  // file on each run.
  std::sort(found.begin(), found.end());
  return found;
}

// Runs one query on the file with a connection of its own; the first column of the first row.
std::string Query(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // Stays the answer when the file cannot be opened as well as when the query gives no row. Each
  // failure comes back as text, so a failed EXPECT_EQ prints the cause.
  std::string result = "<no row>";
  // Read-only, so a query on a missing file does not create it, and a query on a file that a store
  // still has open changes nothing there.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      result = std::string("<error> ") + sqlite3_errmsg(db);
    } else if (sqlite3_step(stmt) == SQLITE_ROW) {
      // SQLite turns the column into text whatever its type, so counts compare as "11" and a
      // stored float reads as "60.0". The pointer lives only until the statement is finalized, so
      // the text is copied into the result first.
      const auto* text = sqlite3_column_text(stmt, 0);
      result = text ? reinterpret_cast<const char*>(text) : "<null>";
    }
    // Before the close, since sqlite3_close refuses a connection that still has a statement. After
    // a failed prepare the pointer is null, which finalize accepts.
    sqlite3_finalize(stmt);
  }
  // Runs after a failed open too: SQLite may hand out a connection object even then, and it has to
  // be released.
  sqlite3_close(db);
  return result;
}

// Gives each test a new folder and an empty log. Stores are locals of the test body, so they
// close, and write their last backup, before TearDown removes the folder.
class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "save-store-XXXXXX").string();
    // mkdtemp writes the made name over the X's in place, which is why the pattern is a string
    // that can be changed and is read back as the folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    file_ = folder_ / "save.db";
    // The log is shared by the whole process; lines left by an earlier test would break the checks
    // for an empty log.
    engine::Log::Clear();
  }
  void TearDown() override {
    // With an error code remove_all reports a failure there instead of throwing out of the
    // teardown.
    std::error_code error;
    fs::remove_all(folder_, error);
  }

  // Values A (first session) then B (second); each close leaves a backup: backup-1 holds B,
  // backup-2 holds A, and the file holds B.
  void MakeTwoSessions() {
    {
      // The inner scopes matter: the first store has to close, and so write its backup, before the
      // second one opens the file. Money is set only here and is carried over by the second
      // session, so both backups hold 100.5 and only Session (1 or 2) tells them apart.
      SaveStore store(file_);
      store.SetInt("Session", 1);
      store.SetFloat("Money", 100.5f);
    }
    {
      SaveStore store(file_);
      store.SetInt("Session", 2);
    }
    // A failed ASSERT leaves only this helper, not the test that called it; that test goes on with
    // its own checks.
    ASSERT_TRUE(fs::exists(folder_ / "save.db.backup-1"));
    ASSERT_TRUE(fs::exists(folder_ / "save.db.backup-2"));
  }

  fs::path folder_;
  fs::path file_;
};

// Three sessions: the first writes, the second only deletes, the third reads. Whatever the last
// one sees has therefore come from the file and not from memory.
TEST_F(SaveStoreTest, EveryTypeSurvivesCloseAndReopen) {
  const std::vector<int> roster{
      1, 2, 6, 0, -7, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  std::vector<int> longList(5000);
  // Runs from -100000 to 39487081, so the list mixes signs and lengths of number; the sign changes
  // between n = 12 (-4972) and n = 13 (2947).
  for (int n = 0; n < 5000; ++n) longList[static_cast<std::size_t>(n)] = n * 7919 - 100000;
  {
    SaveStore store(file_);
    ASSERT_TRUE(store.HasFile());
    store.SetInt("Tutoll", 3);
    store.SetInt("Min", std::numeric_limits<int>::min());
    store.SetFloat("Money", 58.25f);
    store.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("NegZero", -0.0f);
    store.SetBool("AmidSlotEnable", true);
    store.SetBool("Off", false);
    store.SetIntList("ChefRoster", roster);
    store.SetIntList("Empty", {});
    store.SetIntList("Long", longList);
    store.SetInt("Gone", 1);
    store.SetInt("Retyped", 5);
    store.SetFloat("Retyped", 2.5f);  // a set replaces the type as well
  }
  {
    SaveStore store(file_);
    // Deleted in a session of its own, so a row that is already in the file has to go; a key set
    // and deleted in one session might never have been written.
    store.DeleteKey("Gone");
  }
  SaveStore store(file_);
  EXPECT_EQ(store.GetInt("Tutoll"), 3);
  EXPECT_EQ(store.GetInt("Min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetFloat("Money"), 58.25f);
  EXPECT_EQ(store.GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
  // -0.0f equals 0.0f, so only the sign bit shows that the sign was kept. The default is positive,
  // so a lost key fails here too.
  EXPECT_TRUE(std::signbit(store.GetFloat("NegZero", 1.0f)));
  EXPECT_TRUE(store.GetBool("AmidSlotEnable"));
  // The default is the opposite of the stored value; with a default of false a lost key would look
  // the same as a stored false.
  EXPECT_FALSE(store.GetBool("Off", true));
  EXPECT_TRUE(store.HasKey("Off"));
  EXPECT_EQ(store.GetIntList("ChefRoster"), roster);
  EXPECT_TRUE(store.HasKey("Empty"));
  EXPECT_EQ(store.GetIntList("Empty", {9}), std::vector<int>{});
  EXPECT_EQ(store.GetIntList("Long"), longList);
  EXPECT_FALSE(store.HasKey("Gone"));
  EXPECT_EQ(store.GetFloat("Retyped"), 2.5f);
  // Twelve keys were set and Gone was deleted, which leaves 11. Retyped counts once: its second
  // set replaced the row and did not add one of another type.
  EXPECT_EQ(Query(file_, "SELECT count(*) FROM save_values"), "11");
  // The streamed part is evaluated only when the check fails, that is when there is a line; on an
  // empty log front() is not reached.
  EXPECT_TRUE(engine::Log::Lines().empty()) << engine::Log::Lines().front();
}

TEST_F(SaveStoreTest, AbsentKeyGivesTheDefaultQuietly) {
  SaveStore store(file_);
  EXPECT_FALSE(store.HasKey("Money"));
  EXPECT_EQ(store.GetFloat("Money", 58.0f), 58.0f);
  EXPECT_EQ(store.GetInt("TatalChef", 0), 0);
  // The same absent key with another default: the first read must not have stored its 0 as a
  // value.
  EXPECT_EQ(store.GetInt("TatalChef", -4), -4);
  EXPECT_TRUE(store.GetBool("x", true));
  EXPECT_EQ(store.GetIntList("Roster", {1, 2}), (std::vector<int>{1, 2}));
  store.DeleteKey("Money");  // deleting what is absent is nothing
  EXPECT_FALSE(store.HasKey("Money"));
  EXPECT_TRUE(engine::Log::Lines().empty());
}

// Each case reads a key as a type it was not stored as, and wants the caller's default, exactly
// one log line, and no second line when the read is repeated.
TEST_F(SaveStoreTest, WrongTypeReadGivesTheDefaultAndOneLogLine) {
  SaveStore store;  // in memory: the same rules
  store.SetFloat("Money", 58.0f);
  store.SetInt("Tutoll", 2);
  store.SetBool("Slot", true);
  store.SetIntList("Roster", {3});
  struct Case {
    const char* key;
    std::function<bool()> readGivesDefault;
    const char* line;
  };
  // Money and Tutoll appear twice, each time read as a different wrong type, and each time a line
  // is expected. The muting therefore goes by key and read type together: Tutoll read as float
  // does not silence Tutoll read as bool.
  const Case cases[] = {
      {"Money", [&] { return store.GetInt("Money", -1) == -1; },
       "Save key \"Money\" holds a float, read as int"},
      {"Tutoll", [&] { return store.GetFloat("Tutoll", -1.0f) == -1.0f; },
       "Save key \"Tutoll\" holds an int, read as float"},
      {"Tutoll", [&] { return store.GetBool("Tutoll", true); },
       "Save key \"Tutoll\" holds an int, read as bool"},
      {"Slot", [&] { return store.GetInt("Slot", 7) == 7; },
       "Save key \"Slot\" holds a bool, read as int"},
      {"Roster", [&] { return store.GetInt("Roster", 7) == 7; },
       "Save key \"Roster\" holds an int list, read as int"},
      {"Money", [&] { return store.GetIntList("Money", {4}) == std::vector<int>{4}; },
       "Save key \"Money\" holds a float, read as int list"},
  };
  for (const Case& c : cases) {
    engine::Log::Clear();
    EXPECT_TRUE(c.readGivesDefault()) << c.line;
    // Comparing the whole list, not searching it, also catches an extra line.
    EXPECT_EQ(engine::Log::Lines(), std::vector<std::string>{c.line});
    // A read repeated every frame does not fill the log; a new write re-arms the warning.
    EXPECT_TRUE(c.readGivesDefault());
    EXPECT_EQ(engine::Log::Lines().size(), 1u) << c.line;
  }
  store.SetFloat("Money", 59.0f);
  // Cleared after the write, so the one line counted below comes from the read that follows it.
  engine::Log::Clear();
  EXPECT_EQ(store.GetInt("Money", -1), -1);
  EXPECT_EQ(engine::Log::Lines().size(), 1u);
  EXPECT_EQ(store.GetFloat("Money"), 59.0f) << "the stored value is untouched";
}

// Time is handed in through Tick, so the test plays eleven seconds of frames without waiting. The
// commit counter tells how often the store wrote, and a second connection tells what is really in
// the file.
TEST_F(SaveStoreTest, PerFrameSetsCommitOnceASecondAndUnchangedValuesNever) {
  SaveStore store(file_);
  const double dt = 1.0 / 60.0;
  store.Tick(0.0);
  // Frames 1 to 59 end at 59/60 of a second, just short of the full one, though each frame changes
  // a value. Frame 60 below lands on 1.0 and brings the first commit.
  for (int frame = 1; frame < 60; ++frame) {
    store.SetFloat("Money", static_cast<float>(frame));
    store.SetInt("Tutoll", frame % 3);
    store.Tick(frame * dt);
  }
  EXPECT_EQ(store.Commits(), 0) << "no commit inside the first second";
  // A count of 0, not an error text: the table is in the file before any value is committed.
  EXPECT_EQ(Query(file_, "SELECT count(*) FROM save_values"), "0");
  store.SetFloat("Money", 60.0f);
  store.Tick(60 * dt);
  EXPECT_EQ(store.Commits(), 1);
  // The file gets the latest value, not one row for each frame. The ".0" shows that it is stored
  // as a floating-point number; an integer would read "60".
  EXPECT_EQ(Query(file_, "SELECT value FROM save_values WHERE key = 'Money'"), "60.0");

  // Ten seconds of the same balance: nothing is dirty, nothing is written.
  for (int frame = 61; frame < 660; ++frame) {
    store.SetFloat("Money", 60.0f);
    store.Tick(frame * dt);
  }
  EXPECT_EQ(store.Commits(), 1);

  // A change after a quiet spell goes out at the next tick.
  store.SetFloat("Money", 61.0f);
  // The last commit was at second 1 and this tick is at second 11, so the one-second gap is long
  // over and the change has nothing to wait for.
  store.Tick(660 * dt);
  EXPECT_EQ(store.Commits(), 2);
}

// Time stands still at 0 after the one tick, so these commits can come only from Flush and not
// from the one-second rule.
TEST_F(SaveStoreTest, FlushCommitsAtOnceAndOnlyWhatChanged) {
  SaveStore store(file_);
  store.Tick(0.0);
  store.SetInt("TotalWaiter", 2);
  store.SetIntList("Roster", {1, 1});
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.Commits(), 1);
  EXPECT_EQ(Query(file_, "SELECT value FROM save_values WHERE key = 'TotalWaiter'"), "2");
  // Having nothing to write counts as success, so a caller need not ask first whether anything
  // changed.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.Commits(), 1) << "nothing dirty, no transaction";
  // A deletion is a change like a set: without that the flush would find nothing to do and the row
  // would come back at the next start.
  store.DeleteKey("Roster");
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(Query(file_, "SELECT count(*) FROM save_values WHERE key = 'Roster'"), "0");
}

TEST_F(SaveStoreTest, KeysWithQuotesAndSqlAreData) {
  // Each key holds something that text pasted into SQL or matched as a pattern would treat
  // specially: quotes, a statement, wildcards, a zero byte, UTF-8. The length 10 is given because
  // the string built from the literal alone would end at the zero byte, after "nul".
  const std::vector<std::string> keys{
      "Robert'); DROP TABLE save_values;--",
      "\"quoted\"",
      "O'Brien",
      "%",
      "_",
      "a' OR '1'='1",
      "",
      "semi;colon",
      std::string("nul\0inside", 10),
      "\xc3\xa9t\xc3\xa9 \xf0\x9f\x8d\x94",
  };
  {
    SaveStore store(file_);
    // Each key gets a number of its own (100, 101, ...), so two keys that were mixed up show as a
    // wrong value and not only as a wrong count.
    for (std::size_t n = 0; n < keys.size(); ++n) store.SetInt(keys[n], static_cast<int>(n) + 100);
  }
  SaveStore store(file_);
  for (std::size_t n = 0; n < keys.size(); ++n)
    EXPECT_EQ(store.GetInt(keys[n], -1), static_cast<int>(n) + 100) << n;
  EXPECT_FALSE(store.HasKey("nul")) << "the key is not cut at the zero byte";
  EXPECT_FALSE(store.HasKey("O"));
  EXPECT_EQ(Query(file_, "SELECT count(*) FROM save_values"), std::to_string(keys.size()));
}

// Rows that the store never writes (a hand-edited file): a second row for a key, a value of the
// wrong storage class, an unknown type. The checksum over the rows no longer matches: damage, kept
// aside, and the store starts from the backup.
TEST_F(SaveStoreTest, HandEditedRowsAreDamageAndTheBackupIsUsed) {
  {
    SaveStore store(file_);
    store.SetInt("Tutoll", 1);
  }  // the close writes a backup
  // Opened only after the store's scope has ended, so the edit goes past the store to a file that
  // nothing else holds.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db,
                   "INSERT INTO save_values (id, key, type, value) VALUES (50, 'Tutoll', 1, 7);"
                   "INSERT INTO save_values (id, key, type, value) VALUES (51, 'Money', 2, 'lots');"
                   "INSERT INTO save_values (id, key, type, value) VALUES (52, 'Odd', 9, 1);",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  engine::Log::Clear();
  {
    SaveStore store(file_);
    EXPECT_TRUE(store.HasFile());
    // The edit added a second Tutoll row with 7; the 1 is the backup's value. Money, which only
    // the edit put there, is absent for the same reason: no row of the damaged file is used.
    EXPECT_EQ(store.GetInt("Tutoll"), 1);
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_TRUE(engine::Log::Contains("is damaged"));
    EXPECT_TRUE(engine::Log::Contains("started from backup"));
  }
  EXPECT_EQ(FilesWith(folder_, ".damaged-").size(), 1u);
}

// Each case builds the same history, damages the save (and in one case the newest backup), then
// checks which backup was taken, that the damaged bytes were kept unchanged, and that the log
// names both files.
TEST_F(SaveStoreTest, DamagedFileIsKeptAsideAndTheNewestGoodBackupUsed) {
  struct Case {
    const char* name;
    bool damageNewestBackup;
    std::function<void(const fs::path&)> damage;
  };
  const auto randomBytes = [](const fs::path& file) {
    // A fixed seed: the standard defines this generator's output, so each run writes the same
    // bytes and a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(20000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    WriteBytes(file, bytes);
  };
  // A real database with one page in the middle overwritten.
  const auto flipPage = [](const fs::path& file) {
    const auto size = static_cast<std::streamoff>(fs::file_size(file));
    const std::streamoff pageSize = 4096;
    // Three pages at least, so the page hit is not the first, which holds the database header.
    // With 3 pages the offset is 3 / 2 = 1 page, or 4096; with 10 pages it is 5 pages, or 20480.
    // The file still looks like a database from its start.
    ASSERT_GE(size, 3 * pageSize);
    WriteBytes(file, std::string(static_cast<std::size_t>(pageSize), '\xa5'),
               (size / pageSize / 2) * pageSize);
  };
  const Case cases[] = {
      {"random bytes", false, randomBytes},
      {"page overwritten", false, flipPage},
      {"page overwritten, newest backup too", true, flipPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share the test's folder; files left from the case before would upset the counts of
    // damaged copies and the numbers of the backups.
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
    MakeTwoSessions();
    {
      // Enough keys for a file of many pages.
      SaveStore store(file_);
      for (int n = 0; n < 400; ++n) store.SetInt("Filler" + std::to_string(n), n);
      // Closes here, and the destructor runs right after; the two together make one backup, as the
      // renames below rely on: filler in backup-1, B in backup-2, A in backup-3.
      store.Close();
    }
    // That close made a backup-1 with the filler; drop it so backup-1 holds B again.
    fs::rename(folder_ / "save.db.backup-2", folder_ / "save.db.backup-1");
    // Must follow the rename above. A rename replaces its target, so done first it would put A
    // over B and both renames would move the same session.
    fs::rename(folder_ / "save.db.backup-3", folder_ / "save.db.backup-2");
    c.damage(file_);
    if (c.damageNewestBackup) c.damage(folder_ / "save.db.backup-1");
    // Read before the store opens, since opening moves the damaged files aside and puts a good
    // file in place.
    const std::string damagedBytes = ReadBytes(file_);
    const std::string damagedBackupBytes = ReadBytes(folder_ / "save.db.backup-1");
    engine::Log::Clear();

    SaveStore store(file_);
    ASSERT_TRUE(store.HasFile());
    // B, in backup-1, holds Session 2. With that backup damaged as well the store has to go one
    // further back, to A with Session 1.
    EXPECT_EQ(store.GetInt("Session"), c.damageNewestBackup ? 1 : 2);
    EXPECT_EQ(store.GetFloat("Money"), 100.5f);
    // The filler was only in the damaged file: the store takes a backup as it is and does not add
    // rows rescued from the damage.
    EXPECT_FALSE(store.HasKey("Filler0"));
    EXPECT_EQ(Query(file_, "PRAGMA integrity_check"), "ok");

    const auto aside = FilesWith(folder_, "save.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damagedBytes) << "kept as it was";
    EXPECT_TRUE(engine::Log::Contains("Save file \"" + file_.string() + "\" is damaged"));
    EXPECT_TRUE(engine::Log::Contains("kept it as \"" + aside[0].string() + "\""));
    const std::string used = c.damageNewestBackup ? "save.db.backup-2" : "save.db.backup-1";
    EXPECT_TRUE(engine::Log::Contains("Save store started from backup \"" +
                                      (folder_ / used).string() + "\""));
    if (c.damageNewestBackup) {
      // A damaged backup is moved aside under its own name, so it stays for inspection and the
      // search above for the save's own damaged copy does not match it.
      const auto backupAside = FilesWith(folder_, "save.db.backup-1.damaged-");
      ASSERT_EQ(backupAside.size(), 1u);
      EXPECT_EQ(ReadBytes(backupAside[0]), damagedBackupBytes);
    }
  }
}

TEST_F(SaveStoreTest, DamagedFileWithoutBackupStartsEmptyAndNeverOverwritesTheOldDamage) {
  WriteBytes(file_, "definitely not a database, but someone's data all the same");
  {
    SaveStore store(file_);
    EXPECT_TRUE(store.HasFile());
    EXPECT_FALSE(store.HasKey("Money"));
    store.SetFloat("Money", 5.0f);
  }
  EXPECT_TRUE(engine::Log::Contains("Save store started empty: no good backup of"));
  // Damaged again within the same second: the first damaged copy must stay as it is.
  fs::remove(folder_ / "save.db.backup-1");
  // The session above left a good backup when it closed. It had to go first, or this second start
  // would have had something to start from.
  WriteBytes(file_, "second damage");
  { SaveStore store(file_); }
  const auto aside = FilesWith(folder_, "damaged");
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents{ReadBytes(aside[0]), ReadBytes(aside[1])};
  // Sorted by content, since the test does not fix which of the two names comes first, only that
  // both old files are still there unchanged.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents,
            (std::vector<std::string>{"definitely not a database, but someone's data all the same",
                                      "second damage"}));
}

TEST_F(SaveStoreTest, UnusableFileIsLeftAloneAndTheStoreRunsInMemory) {
  // A folder that cannot be made: a plain file stands where it should be.
  WriteBytes(folder_ / "blocker", "x");
  SaveStore store(folder_ / "blocker" / "save.db");
  EXPECT_FALSE(store.HasFile());
  EXPECT_TRUE(engine::Log::Contains("the save is kept in memory only"));
  store.SetInt("Tutoll", 4);
  EXPECT_EQ(store.GetInt("Tutoll"), 4);
  // In memory there is no file to write to, yet the flush succeeds, so a game that saves in this
  // state does not see an error each time.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(ReadBytes(folder_ / "blocker"), "x");
  EXPECT_TRUE(FilesWith(folder_, "damaged").empty());
}

TEST_F(SaveStoreTest, BackupsComeEveryIntervalAfterChangesAndOnlyTheLastFewAreKept) {
  engine::SaveStoreSettings settings;
  settings.backupInterval = 300.0;
  settings.backupsKept = 3;
  SaveStore store(file_, settings);
  store.Tick(0.0);
  store.Tick(1000.0);
  // The interval is long over at 1000 seconds, but time alone makes no backup; a commit since the
  // last one is needed too.
  EXPECT_EQ(store.Backups(), 0) << "nothing committed, nothing to back up";
  for (int n = 1; n <= 5; ++n) {
    store.SetInt("Round", n);
    store.Tick(1000.0 + n * 300.0);  // commits, and the interval has passed
    // Counts the backups made, not those on disk: it goes up to 5 while the files stay at 3.
    EXPECT_EQ(store.Backups(), n);
  }
  EXPECT_EQ(FilesWith(folder_, ".backup-").size(), 3u);
  EXPECT_FALSE(fs::exists(folder_ / "save.db.backup-4"));
  EXPECT_FALSE(fs::exists(folder_ / "save.db.backup-new"));
  for (int n = 1; n <= 3; ++n) {
    const fs::path backup = folder_ / ("save.db.backup-" + std::to_string(n));
    EXPECT_EQ(Query(backup, "PRAGMA integrity_check"), "ok");
    // Five rounds with three kept: backup-1 holds round 5, backup-2 round 4 and backup-3 round 3,
    // which is 6 - n.
    EXPECT_EQ(Query(backup, "SELECT value FROM save_values WHERE key = 'Round'"),
              std::to_string(6 - n))
        << "newest first";
  }
}

TEST_F(SaveStoreTest, PreferencesLiveInTheSameFileAndOutliveTheStore) {
  {
    SaveStore store(file_);
    engine::Preferences::SetBackend(store.MakePreferencesBackend());
    EXPECT_FALSE(engine::Preferences::HasKey("Level"));
    engine::Preferences::SetInt("Level", 4);
    store.SetInt("Level", 9);  // the save's keys are another table
  }
  EXPECT_EQ(engine::Preferences::GetInt("Level"), 4) << "the backend outlives its store, in memory";
  // Set after the store has closed, so it changes only the backend's copy in memory. The file
  // still says 4, and that is what the next session reads below.
  engine::Preferences::SetInt("Level", 5);
  EXPECT_EQ(engine::Preferences::GetInt("Level"), 5);
  EXPECT_EQ(Query(file_, "SELECT value FROM preferences WHERE key = 'Level'"), "4");
  {
    SaveStore store(file_);
    engine::Preferences::SetBackend(store.MakePreferencesBackend());
    EXPECT_EQ(engine::Preferences::GetInt("Level"), 4);
    EXPECT_EQ(store.GetInt("Level"), 9);
  }
  // Preferences are shared by the whole process; the backend of this test's file must not stay on
  // for later tests.
  engine::Preferences::SetBackend(nullptr);
}

// One store per file: a second store on a file that a store holds (here in the same process, as
// another game would from its own) leaves the file alone and works in memory, under any spelling
// of the path; the holder goes on committing, and the file is free again once it closes.
TEST_F(SaveStoreTest, ASecondStoreOnAHeldFileLeavesItAloneAndWorksInMemory) {
  // Made before the save exists, which is allowed: the link points at nothing until the first
  // store creates its target.
  fs::create_symlink(file_, folder_ / "link.db");
  for (const fs::path& second : {file_, folder_ / "." / "save.db", folder_ / "link.db"}) {
    SCOPED_TRACE(second.string());
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename() != "link.db") fs::remove(entry.path());
    engine::Log::Clear();
    // On the heap as a named holder that is closed by hand further down. The object itself lives
    // to the end of the round, so the later checks show that Close, not destruction, frees the
    // file.
    auto first = std::make_unique<SaveStore>(file_);
    first->SetInt("Tutoll", 2);
    ASSERT_TRUE(first->Flush());
    {
      SaveStore other(second);
      EXPECT_TRUE(other.InUseElsewhere());
      EXPECT_FALSE(other.HasFile());
      EXPECT_FALSE(other.HasKey("Tutoll")) << "it loads nothing";
      other.SetInt("Tutoll", 9);
      other.SetFloat("Money", 1.0f);
      EXPECT_TRUE(other.Flush());
    }
    EXPECT_TRUE(engine::Log::Lines().empty())
        << "its owner says what it means: " << engine::Log::Lines().front();
    first->SetFloat("Money", 58.0f);
    EXPECT_TRUE(first->Flush()) << "the holder commits as before";
    EXPECT_FALSE(first->InUseElsewhere());
    first->Close();
    SaveStore after(second);
    EXPECT_TRUE(after.HasFile());
    EXPECT_FALSE(after.InUseElsewhere());
    // The holder's 2, not the 9 that the second store was given: what a store in memory takes in
    // is gone when it closes.
    EXPECT_EQ(after.GetInt("Tutoll"), 2);
    EXPECT_EQ(after.GetFloat("Money"), 58.0f);
    // Counted while the store opened last is still open, so its own close cannot add to the
    // number.
    EXPECT_EQ(FilesWith(folder_, ".backup-").size(), 1u) << "only the holder's close made a backup";
    EXPECT_TRUE(FilesWith(folder_, "damaged").empty());
  }
}

// Sets or clears an environment variable for the scope.
class ScopedVariable {
 public:
  // The old value is copied before the change, because the text that getenv points to may not
  // survive a setenv of the same name. The name itself is kept as a pointer and must outlive the
  // object.
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty when the variable was not set at all, which is not the same as set to empty text; the
  // destructor needs the difference to choose between setenv and unsetenv.
  std::optional<std::string> old_;
};

TEST(SavePaths, CommandLineThenVariableThenDataFolder) {
  struct Case {
    std::optional<std::string> saveVariable, dataHome, home;
    std::string commandLine, expected;
  };
  // The rows fix the order: command line, then the save variable, then XDG_DATA_HOME, then
  // .local/share under HOME. A variable set to empty text counts as not set, and a relative
  // XDG_DATA_HOME is passed over: "relative/dir" gives the path under /home/p.
  const Case cases[] = {
      {std::nullopt, "/data", "/home/p", "", "/data/idle-restaurant/save.db"},
      {std::nullopt, std::nullopt, "/home/p", "", "/home/p/.local/share/idle-restaurant/save.db"},
      {std::nullopt, "", "/home/p", "", "/home/p/.local/share/idle-restaurant/save.db"},
      {std::nullopt, "relative/dir", "/home/p", "", "/home/p/.local/share/idle-restaurant/save.db"},
      {"/tmp/other.db", "/data", "/home/p", "", "/tmp/other.db"},
      {"", "/data", "/home/p", "", "/data/idle-restaurant/save.db"},
      {"/tmp/other.db", "/data", "/home/p", "/run/cli.db", "/run/cli.db"},
  };
  for (const Case& c : cases) {
    // The guards live for one round, so each case starts from the real environment and not from
    // the variables of the case before.
    ScopedVariable save(engine::kSavePathVariable, c.saveVariable);
    ScopedVariable data("XDG_DATA_HOME", c.dataHome);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(engine::ResolveSavePath(c.commandLine), fs::path(c.expected)) << c.expected;
  }
}

TEST_F(SaveStoreTest, MissingFoldersAreMade) {
  const fs::path deep = folder_ / "a" / "b" / "save.db";
  {
    SaveStore store(deep);
    store.SetInt("x", 1);
  }
  // A new store on the same path: the value can come only from a file that the first one wrote,
  // folders included.
  EXPECT_EQ(SaveStore(deep).GetInt("x"), 1);
}

}  // namespace

namespace {

// A save that is gone while its backups are there starts from the newest backup; a session that
// began from nothing (its backups unusable) never rotates out the backups from before it.
TEST_F(SaveStoreTest, AMissingSaveStartsFromItsBackupAndAFreshStartKeepsOldBackups) {
  {
    SaveStore store(file_);
    store.SetInt("Round", 1);
  }
  {
    SaveStore store(file_);
    store.SetInt("Round", 2);
  }
  // Removed after two closed sessions, so the backups remain, the newest with Round 2. That a
  // missing file with backups is not taken for a first start is the point here.
  fs::remove(file_);
  {
    SaveStore store(file_);
    EXPECT_TRUE(store.HasFile());
    EXPECT_EQ(store.GetInt("Round"), 2);
    EXPECT_TRUE(engine::Log::Contains("started from backup"));
  }
  // Backups that cannot be read (not damaged, so not moved aside) and a missing save: the session
  // begins empty, and its backups never push the old ones out.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  fs::remove(file_);
  engine::SaveStoreSettings settings;
  // As many as are already there, so one more backup by the usual rotation would push an old one
  // out and the comparison at the end would show it.
  settings.backupsKept = 3;
  std::vector<std::string> before;
  for (int n = 1; n <= 3; ++n) {
    const fs::path backup = folder_ / ("save.db.backup-" + std::to_string(n));
    if (!fs::exists(backup)) WriteBytes(backup, ReadBytes(folder_ / "save.db.backup-1"));
    before.push_back(ReadBytes(backup));
    fs::permissions(backup, fs::perms::none);
  }
  {
    SaveStore store(file_, settings);
    store.SetInt("Round", 10);
    store.Tick(0.0);
    store.Tick(1000.0);  // a commit, and a backup due
  }
  for (int n = 1; n <= 3; ++n) {
    const fs::path backup = folder_ / ("save.db.backup-" + std::to_string(n));
    // The rights have to come back before the bytes can be read and compared.
    fs::permissions(backup, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(backup), before[static_cast<std::size_t>(n - 1)]) << backup;
  }
}

}  // namespace
