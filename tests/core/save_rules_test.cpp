// The store's checks of a whole save (SaveValueRule::check): a save that one fails is damage,
// and so is a backup; the check sees every value, typed as stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/save/save_store.h"
#include "core/scene/log.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Two records that must agree: "shown" true needs "level" at least 1.
engine::SaveStoreSettings ShownNeedsALevel() {
  engine::SaveStoreSettings settings;
  engine::SaveValueRule rule;
  rule.check = [](const engine::SavedValues& save) -> std::string {
    if (save.Bool("shown").value_or(false) && save.Int("level").value_or(0) < 1)
      return "a shown cell of no level";
    return {};
  };
  settings.rules.push_back(rule);
  return settings;
}

void Write(const fs::path& file, bool shown, int level) {
  engine::SaveStore store(file);
  store.SetBool("shown", shown);
  store.SetInt("level", level);
}

TEST(SaveRules, ASaveThatACheckRefusesIsDamageAndTheNewestBackupThatPassesIsUsed) {
  test::TempFolder folder;
  const fs::path file = folder / "save.db";
  Write(file, true, 3);  // backup-2 after the next close: sound
  Write(file, true, 0);  // the save and backup-1: refused
  engine::Log::Clear();
  engine::SaveStore store(file, ShownNeedsALevel());
  EXPECT_TRUE(engine::Log::Contains("is damaged")) << "the check's answer is the reason";
  EXPECT_TRUE(engine::Log::Contains("a shown cell of no level"));
  EXPECT_EQ(store.GetInt("level"), 3);
}

TEST(SaveRules, TheCheckSeesEachValueOnlyAsTheTypeItIsStoredAs) {
  test::TempFolder folder;
  const fs::path file = folder / "save.db";
  {
    engine::SaveStore store(file);
    store.SetInt("count", 4);
    store.SetBool("flag", true);
    store.SetIntList("list", {1, 2});
    store.SetFloat("money", 2.5f);
  }
  std::string seen;
  engine::SaveStoreSettings settings;
  engine::SaveValueRule rule;
  rule.check = [&seen](const engine::SavedValues& save) -> std::string {
    const std::vector<int>* list = save.IntList("list");
    seen = std::to_string(save.Int("count").value_or(-1)) + " " +
           std::to_string(save.Bool("flag").value_or(false)) + " " +
           std::to_string(list ? list->size() : 0) + " " +
           std::to_string(save.Int("money").has_value()) + " " +
           std::to_string(save.Bool("count").has_value()) + " " +
           std::to_string(save.Has("money")) + " " + std::to_string(save.Has("absent"));
    return {};
  };
  settings.rules.push_back(rule);
  engine::SaveStore store(file, settings);
  EXPECT_TRUE(store.HasFile());
  EXPECT_EQ(seen, "4 1 2 0 0 1 0");
}

}  // namespace
