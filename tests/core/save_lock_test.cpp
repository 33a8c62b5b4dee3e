// The save's lock belongs to the file, not to a name: a hard link or a removed file beside the save
// never lets a second store in, a save that is a symbolic link makes nothing beside its target, and
// the lock stays with the save while the store makes it anew (new, from a backup, after damage).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/save/save_store.h"
#include "core/scene/log.h"
#include "support/save_files.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveStore;
using test::ReadBytes;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class SaveLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "save-lock-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directories(folder_ / "saves");
    file_ = folder_ / "saves" / "save.db";
    engine::Log::Clear();
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(folder_, error);
  }

  // A second store on the path while the first holds the file: it must leave the file alone.
  void ExpectHeld(const fs::path& second) {
    SaveStore other(second);
    EXPECT_TRUE(other.InUseElsewhere()) << second;
    EXPECT_FALSE(other.HasFile());
    EXPECT_FALSE(other.HasKey("Round")) << "it loads nothing";
  }

  fs::path folder_;
  fs::path file_;
};

TEST_F(SaveLockTest, AHardLinkOrAFileRemovedBesideTheSaveNeverLetsASecondStoreIn) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& save)> secondPath;
  };
  const Case cases[] = {
      {"a hard link in another folder",
       [&](const fs::path& save) {
         const fs::path link = folder_ / "elsewhere" / "other.db";
         fs::create_directories(link.parent_path());
         fs::create_hard_link(save, link);
         return link;
       }},
      {"every file beside the save but SQLite's own removed",
       [](const fs::path& save) {
         const std::string name = save.filename().string();
         for (const auto& entry : fs::directory_iterator(save.parent_path())) {
           const std::string file = entry.path().filename().string();
           if (file != name && file != name + "-wal" && file != name + "-shm")
             fs::remove_all(entry.path());
         }
         return save;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_ / "elsewhere");
    fs::remove_all(folder_ / "saves");
    fs::create_directories(folder_ / "saves");
    SaveStore first(file_);
    first.SetInt("Round", 1);
    ASSERT_TRUE(first.Flush());
    ExpectHeld(c.secondPath(file_));
    first.SetInt("Round", 2);
    EXPECT_TRUE(first.Flush()) << "the holder commits as before";
  }
}

// Opening a save through a link that points at someone else's file (a system file, say) creates
// nothing in that file's folder and leaves the file as it was.
TEST_F(SaveLockTest, ASaveThatIsASymbolicLinkMakesNothingBesideItsTarget) {
  const fs::path system = folder_ / "system";
  fs::create_directories(system);
  std::ofstream(system / "passwd") << "root:x:0:0::/root:/bin/sh\n";
  fs::create_symlink(system / "passwd", file_);
  {
    SaveStore store(file_);
    EXPECT_TRUE(store.HasFile()) << "the link, not its target, is kept aside as damage";
    store.SetInt("Round", 1);
  }
  EXPECT_EQ(Names(system), std::vector<std::string>{"passwd"});
  EXPECT_EQ(ReadBytes(system / "passwd"), "root:x:0:0::/root:/bin/sh\n");
}

// While the store makes its save anew (under a temporary name, then the save's), no second store
// gets in: afterwards the new file is held, under every name that reaches it.
TEST_F(SaveLockTest, TheLockStaysWithTheSaveWhileTheStoreMakesItAnew) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& save)> prepare;
    const char* logged;
  };
  const auto withBackup = [](const fs::path& save) {
    {
      SaveStore store(save);
      store.SetInt("Round", 1);
    }  // the close writes a backup
  };
  const Case cases[] = {
      {"a new save", [](const fs::path&) {}, nullptr},
      {"a missing save, from its backup",
       [&](const fs::path& save) {
         withBackup(save);
         fs::remove(save);
       },
       "started from backup"},
      {"a damaged save, from its backup",
       [&](const fs::path& save) {
         withBackup(save);
         std::ofstream(save, std::ios::trunc) << "damage";
       },
       "started from backup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_ / "saves");
    fs::create_directories(folder_ / "saves");
    c.prepare(file_);
    engine::Log::Clear();
    SaveStore first(file_);
    ASSERT_TRUE(first.HasFile());
    if (c.logged) {
      EXPECT_TRUE(engine::Log::Contains(c.logged));
    }
    fs::create_symlink(file_, folder_ / "saves" / "link.db");
    for (const fs::path& second : {file_, folder_ / "saves" / "link.db"}) ExpectHeld(second);
    first.Close();
    SaveStore after(file_);
    EXPECT_TRUE(after.HasFile()) << "free once the holder closed";
  }
}

}  // namespace
