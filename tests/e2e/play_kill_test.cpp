// The whole game killed while a player plays: the shipped restaurant with generous balances,
// played by the steady player (test::PlayerArguments: buying, merging, placing staff, unlocking),
// is killed with SIGKILL at random moments and started again on the same save. After every kill the
// save counts every staff member bought on its board or in one roster (a level-n icon or staff
// member standing for 2^(n-1) purchases), saves every unlock paid for as bought, has no balance
// below zero, and has lost nothing that an earlier kill left in it.
//
// GAME_PLAY_KILLS sets the number of kills (8 when unset; some hundreds for the long run) and
// SAVE_CRASH_SEED the kill moments.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/save/save_store.h"
#include "core/scene/log.h"
#include "support/game_process.h"
#include "support/play_scripts.h"
#include "support/saved_progress.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

int KillsWanted() {
  const char* text = std::getenv("GAME_PLAY_KILLS");
  const int kills = text ? std::atoi(text) : 0;
  return kills > 0 ? kills : 8;
}

// What a save must keep from one start to the next: never fewer purchases or unlocks.
struct Progress {
  int chefs = 0, waiters = 0, unlocks = 0;
};

void ExpectWholeSave(const test::SavedProgress& saved, const Progress& before) {
  EXPECT_EQ(saved.ChefUnits(), saved.chefs) << "a chef bought is missing or doubled";
  EXPECT_EQ(saved.WaiterUnits(), saved.waiters) << "a waiter bought is missing or doubled";
  EXPECT_EQ(saved.unlocked, saved.unlockCounts) << "an unlock paid for is not saved as bought";
  EXPECT_GE(saved.money, 0.0);
  EXPECT_GE(saved.gems, 0.0);
  EXPECT_GE(saved.chefs, before.chefs) << "purchases were lost";
  EXPECT_GE(saved.waiters, before.waiters) << "purchases were lost";
  EXPECT_GE(saved.unlockCounts, before.unlocks) << "unlocks were lost";
}

TEST(PlayKill, AGameKilledWhilePlayedLosesNoStaffMemberIconOrUnlock) {
  const test::TempFolder folder;
  const fs::path save = folder / "save.db";
  {
    engine::SaveStore store(save);
    store.SetDouble("Money", 200000.0);
    store.SetFloat("Gem", 500.0f);
  }
  // The player plays from the start of each run: it buys again after every restart.
  const std::vector<std::string> player = test::PlayerArguments(folder.path(), 3600.0);

  const char* seedText = std::getenv("SAVE_CRASH_SEED");
  const auto seed = seedText ? static_cast<std::uint32_t>(std::strtoul(seedText, nullptr, 10))
                             : std::random_device{}();
  SCOPED_TRACE("SAVE_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(50, 2500);

  const int kills = KillsWanted();
  Progress kept;
  for (int run = 0; run < kills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::vector<std::string> arguments = {"--headless",
                                          "--scene",
                                          std::string(CONTENT_DIR) + "/scenes/restaurant.json",
                                          "--save",
                                          save.string(),
                                          "--seed",
                                          std::to_string(run),
                                          "--seconds",
                                          "3600"};
    arguments.insert(arguments.end(), player.begin(), player.end());
    test::GameProcess game(folder.path(), arguments);
    ASSERT_TRUE(game.started()) << game.output();
    ASSERT_TRUE(game.WaitForLine("Scene restaurant runs")) << game.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    game.Signal(SIGKILL);
    ASSERT_TRUE(game.Wait());
    for (const char* bad : {"damaged", "cannot be used", "input script"})
      EXPECT_EQ(game.output().find(bad), std::string::npos) << bad << " in:\n" << game.output();

    engine::Log::Clear();
    const test::SavedProgress saved(save);
    for (const auto& line : engine::Log::Lines()) ADD_FAILURE() << line;
    ExpectWholeSave(saved, kept);
    kept = {saved.chefs, saved.waiters, saved.unlockCounts};
    if (::testing::Test::HasFailure()) break;
  }
  std::printf("play kills: %d, the save kept %d chefs, %d waiters and %d unlocks bought\n", kills,
              kept.chefs, kept.waiters, kept.unlocks);
}

}  // namespace
