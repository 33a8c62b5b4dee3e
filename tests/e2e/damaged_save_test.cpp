// The game on a damaged save: every kind of damage beside a good backup. The game starts from the
// backup, keeps the damaged file aside, says so on the terminal and exits 0; where no usable save
// can exist at all (a folder that cannot be written), it says so and a headless run given --save
// exits non-zero. A save the player named (--save) that is not recognisably one of this game (a
// folder, a document, another program's database) is refused with exit code 2 and left as it is;
// the same files at the default save's place are kept aside as damage.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/save_store.h"
#include "support/game_process.h"
#include "support/save_files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::Sql;
using test::WriteBytes;

constexpr double kProgress = 1234.0;  // the balance the save and its backup hold

// A save of some progress and its backup (the close writes one); more, when given, writes a
// record more.
void MakeSave(const fs::path& save, double money = kProgress,
              const std::function<void(engine::SaveStore&)>& more = {}) {
  engine::SaveStore store(save);
  ASSERT_TRUE(store.HasFile());
  store.SetDouble("Money", money);
  store.SetFloat("Gem", 25.0f);
  store.SetInt("TableeCount", 3);
  if (more) more(store);
}

// A save whose rows are all sound but for one record out of what the game can hold, written
// whole through the store (its checksum matches), beside the backup of the sound save.
std::function<void(const fs::path&)> WrittenWhole(std::function<void(engine::SaveStore&)> record) {
  return [record](const fs::path& s) {
    fs::remove(s);
    MakeSave(s, kProgress, record);
    fs::remove(s.string() + ".backup-1");
    fs::rename(s.string() + ".backup-2", s.string() + ".backup-1");
  };
}

std::function<void(engine::SaveStore&)> ShownCell(int level) {
  return [level](engine::SaveStore& store) {
    store.SetBool("board.chef.1midSlotEnable", true);
    store.SetInt("board.chef.1midSlot", level);
  };
}

std::function<void(engine::SaveStore&)> WaiterRoster(std::vector<int> levels) {
  return [levels](engine::SaveStore& store) {
    store.SetInt("TotalWaiter", 1000);  // enough bought: only the levels are wrong
    store.SetIntList("staff.waiters", levels);
  };
}

std::function<void(engine::SaveStore&)> Int(const char* key, int value) {
  return [key, value](engine::SaveStore& store) { store.SetInt(key, value); };
}

// The bytes of a REAL as SQLite stores it: big-endian.
std::string StoredDouble(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i)
    bytes[static_cast<std::size_t>(i)] = static_cast<char>(bits >> (8 * (7 - i)));
  return bytes;
}

void FlipValueByte(const fs::path& save, int byte) {
  std::string bytes = ReadBytes(save);
  const std::size_t at = bytes.find(StoredDouble(kProgress));
  ASSERT_NE(at, std::string::npos);
  bytes[at + static_cast<std::size_t>(byte)] ^= 0x5a;
  WriteBytes(save, bytes);
}

void Fill(const fs::path& save, bool random) {
  std::string bytes = ReadBytes(save);
  std::mt19937 generator(7);
  for (char& c : bytes) c = random ? static_cast<char>(generator()) : '\0';
  WriteBytes(save, bytes);
}

// A log left by another save beside this one.
void ForeignLog(const fs::path& save) {
  const fs::path other = save.parent_path() / "other" / "save.db";
  engine::SaveStore store(other);
  store.SetDouble("Money", 5.0);
  ASSERT_TRUE(store.Flush());
  fs::copy_file(other.string() + "-wal", save.string() + "-wal",
                fs::copy_options::overwrite_existing);
}

struct Case {
  const char* name;
  std::function<void(const fs::path&)> damage;
  bool fromBackup = true;  // false: no usable save at all
  bool ours = true;        // still recognisably a save of this game, so kept aside even when named
};

constexpr bool kForeign = false;

std::vector<Case> Cases() {
  return {
      {"cut to half", [](const fs::path& s) { fs::resize_file(s, fs::file_size(s) / 2); }},
      {"cut inside the header", [](const fs::path& s) { fs::resize_file(s, 60); }, true, kForeign},
      {"an empty file", [](const fs::path& s) { fs::resize_file(s, 0); }, true, kForeign},
      {"zero fill", [](const fs::path& s) { Fill(s, false); }, true, kForeign},
      {"random fill", [](const fs::path& s) { Fill(s, true); }, true, kForeign},
      {"a text file", [](const fs::path& s) { WriteBytes(s, "Money = 1000000\n"); }, true,
       kForeign},
      {"a folder",
       [](const fs::path& s) {
         fs::remove(s);
         fs::create_directory(s);
         WriteBytes(s / "letter.txt", "Dear ...");
       },
       true, kForeign},
      {"another program's database",
       [](const fs::path& s) {
         fs::remove(s);
         Sql(s, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)");
       },
       true, kForeign},
      {"a database of another application id",
       [](const fs::path& s) {
         fs::remove(s);
         Sql(s,
             "PRAGMA application_id = 7;"
             "CREATE TABLE save_values (id INTEGER PRIMARY KEY, key TEXT NOT NULL, type INTEGER "
             "NOT NULL, value);"
             "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
             "WITHOUT ROWID");
       },
       true, kForeign},
      {"wrong columns",
       [](const fs::path& s) { Sql(s, "ALTER TABLE save_values ADD COLUMN extra"); }},
      {"save_values as a view",
       [](const fs::path& s) {
         Sql(s,
             "ALTER TABLE save_values RENAME TO old_values; CREATE VIEW save_values AS SELECT * "
             "FROM old_values");
       }},
      {"a newer schema",
       [](const fs::path& s) { Sql(s, "UPDATE save_meta SET value = 99 WHERE key = 'schema'"); }},
      {"an unsupported write version",
       [](const fs::path& s) {
         std::string bytes = ReadBytes(s);
         bytes[18] = 3;
         WriteBytes(s, bytes);
       }},
      {"a balance that cannot be read",
       [](const fs::path& s) {
         Sql(s, "UPDATE save_values SET value = 'lots' WHERE key = 'Money'");
       }},
      {"a NULL balance",
       [](const fs::path& s) { Sql(s, "UPDATE save_values SET value = NULL WHERE key = 'Gem'"); }},
      {"a negative balance, written whole",
       [](const fs::path& s) {
         fs::remove(s);
         MakeSave(s, -998.0);
         fs::remove(s.string() + ".backup-1");
         fs::rename(s.string() + ".backup-2", s.string() + ".backup-1");
       }},
      {"a NaN balance, written whole",
       [](const fs::path& s) {
         fs::remove(s);
         MakeSave(s, std::nan(""));
         fs::remove(s.string() + ".backup-1");
         fs::rename(s.string() + ".backup-2", s.string() + ".backup-1");
       }},
      {"a board cell of level -2", WrittenWhole(ShownCell(-2))},
      {"a board cell of level 1000", WrittenWhole(ShownCell(1000))},
      {"a board cell of level 0 with its icon shown", WrittenWhole(ShownCell(0))},
      {"a board cell's shown flag as an int", WrittenWhole(Int("board.waiter.3midSlotEnable", 1))},
      {"a roster level of 0", WrittenWhole(WaiterRoster({1, 0}))},
      {"a roster level of -1", WrittenWhole(WaiterRoster({-1}))},
      {"a roster level of 1000", WrittenWhole(WaiterRoster({2, 1000}))},
      {"a roster as an int", WrittenWhole(Int("staff.fry", 3))},
      {"100,000 staff on one roster, 12 bought", WrittenWhole([](engine::SaveStore& store) {
         store.SetInt("TatalChef", 12);
         store.SetIntList("staff.fry", std::vector<int>(100000, 1));
       })},
      {"an unlock flag as an int", WrittenWhole(Int("slot.fry.slotGameSlot", 1))},
      {"a purchase count of -3", WrittenWhole(Int("FryyCount", -3))},
      {"a staff count of -3", WrittenWhole(Int("TotalWaiter", -3))},
      {"a staff count of INT_MAX", WrittenWhole(Int("TatalChef", INT32_MAX))},
      {"a purchase count of INT_MAX", WrittenWhole(Int("SushiiCount", INT32_MAX))},
      {"a count as a float",
       WrittenWhole([](engine::SaveStore& store) { store.SetFloat("TotalWaiter", 2.0f); })},
      {"a tutorial step of -1", WrittenWhole(Int("Tutoll", -1))},
      {"a tutorial step of INT_MAX", WrittenWhole(Int("Tutoll", INT32_MAX))},
      {"a time stamp before 2000", WrittenWhole(Int("game.lastCommitTime", -5))},
      {"a time stamp as a float", WrittenWhole([](engine::SaveStore& store) {
         store.SetFloat("game.lastCommitTime", 1.0e9f);
       })},
      // A row the game would read as absent (and then save its default over), checksum and all.
      {"an int balance, written whole",
       [](const fs::path& s) {
         fs::remove(s);
         {
           engine::SaveStore store(s);
           store.SetInt("Money", 999999);
         }
         fs::remove(s.string() + ".backup-1");
         fs::rename(s.string() + ".backup-2", s.string() + ".backup-1");
       }},
      {"a row id of INT64_MAX",
       [](const fs::path& s) {
         Sql(s, "UPDATE save_values SET id = 9223372036854775807 WHERE key = 'Money'");
       }},
      {"a flipped byte in a value", [](const fs::path& s) { FlipValueByte(s, 1); }},
      {"another flipped byte in a value", [](const fs::path& s) { FlipValueByte(s, 6); }},
      {"a foreign write-ahead log", ForeignLog},
      {"a read-only folder", [](const fs::path& s) { ::chmod(s.parent_path().c_str(), 0555); },
       false},
  };
}

nlohmann::json LastLineJson(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return nlohmann::json::parse(text.substr(text.rfind('\n') + 1), nullptr, false);
}

bool AnyFileWith(const fs::path& folder, const std::string& part) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(part) != std::string::npos) return true;
  return false;
}

// Every file in the folder, below it too, with its bytes: anything moved, changed or added shows.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[fs::relative(entry.path(), folder).string()] =
        entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
  return files;
}

TEST(DamagedSave, TheGameStartsFromTheBackupKeepsTheDamageAsideAndSaysSo) {
  for (const Case& c : Cases()) {
    // The save named with --save, and the default save in the data folder.
    for (const bool named : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (named ? ", named with --save" : ", the default save"));
      if (!c.fromBackup && (::geteuid() == 0 || !named)) continue;  // root writes into any folder
      test::TempFolder folder;
      const fs::path saves = named ? folder / "saves" : folder / "data" / "idle-restaurant";
      const fs::path save = saves / "save.db";
      fs::create_directories(saves);
      MakeSave(save);
      MakeSave(save);  // two backups: a case may use the older one
      ASSERT_TRUE(fs::exists(save.string() + ".backup-1"));
      c.damage(save);
      if (::testing::Test::HasFatalFailure()) return;
      const auto before = Contents(saves);

      std::vector<std::string> arguments{"--headless", "--seconds", "0.5", "--json"};
      if (named) arguments.insert(arguments.end(), {"--save", save.string()});
      test::GameProcess game(folder.path(), arguments, {{"RESTAURANT_SAVE", std::nullopt}});
      const int code = game.ExitCode();
      ::chmod(saves.c_str(), 0755);
      const std::string& output = game.output();
      if (!c.fromBackup) {
        EXPECT_NE(code, 0) << output;
        EXPECT_NE(output.find("cannot be used"), std::string::npos) << output;
        continue;
      }
      if (named && !c.ours) {
        EXPECT_EQ(code, 2) << output;
        EXPECT_NE(output.find("the save " + save.string() + " is not a save of this game ("),
                  std::string::npos)
            << output;
        EXPECT_NE(output.find("nothing was changed"), std::string::npos) << output;
        EXPECT_EQ(Contents(saves), before) << "nothing moved, changed or added";
        continue;
      }
      EXPECT_EQ(code, 0) << output;
      EXPECT_NE(output.find("is damaged"), std::string::npos) << output;
      EXPECT_NE(output.find("kept it as"), std::string::npos) << output;
      EXPECT_NE(output.find("started from backup"), std::string::npos) << output;
      EXPECT_TRUE(AnyFileWith(saves, ".damaged-")) << "the damaged file is kept";
      const nlohmann::json summary = LastLineJson(game.standardOutput());
      ASSERT_TRUE(summary.is_object()) << output;
      EXPECT_EQ(summary["moneyStart"].get<double>(), kProgress) << output;
      // The save is whole again and holds the progress.
      engine::SaveStore store(save);
      EXPECT_TRUE(store.HasFile());
      EXPECT_GE(store.GetDouble("Money"), kProgress);
    }
  }
}

// No usable store at all: the run says why, and a headless run given --save does not pass for a
// run that saved.
TEST(DamagedSave, AHeadlessRunWhoseSaveCannotBeUsedExitsNonZero) {
  test::TempFolder folder;
  const fs::path blocker = folder / "file";
  WriteBytes(blocker, "not a folder");
  const fs::path save = blocker / "save.db";  // its folder cannot be made
  test::GameProcess game(folder.path(),
                         {"--headless", "--seconds", "0.5", "--save", save.string()});
  EXPECT_NE(game.ExitCode(), 0) << game.output();
  EXPECT_NE(game.output().find("cannot be made"), std::string::npos) << game.output();
  EXPECT_NE(game.output().find("cannot be used"), std::string::npos) << game.output();
  // Without --save (the variable names the save), a headless run plays on in memory and says so.
  test::GameProcess other(folder.path(), {"--headless", "--seconds", "0.5"},
                          {{"RESTAURANT_SAVE", save.string()}});
  EXPECT_EQ(other.ExitCode(), 0) << other.output();
  EXPECT_NE(other.output().find("in memory only"), std::string::npos) << other.output();
}

}  // namespace
