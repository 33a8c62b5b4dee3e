// The merge board played through input scripts into the game program, headless, on the shipped
// restaurant: a new player's first minute (unlock the fry station, buy, merge, place, unlock a
// table, buy a waiter, place it, buy one more of each later) kept across a restart, and a seeded
// storm of random presses, drags and releases after which every staff member bought is on the board
// or in one roster exactly once and the money adds up.
//
// The storm plays BOARD_SOAK_EVENTS events (1000 when unset; CI runs it so).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/right_button.h"
#include "core/save/save_store.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = CONTENT_DIR;
const fs::path kScene = kContent / "scenes" / "restaurant.json";
constexpr int kCells = 12;
const char* const kKinds[] = {"chef", "waiter"};
const char* const kRosters[] = {"staff.fry", "staff.burger", "staff.pizza", "staff.sushi",
                                "staff.waiters"};

struct GameRun {
  nlohmann::json summary;
  std::string output;
};

GameRun Play(const test::TempFolder& folder, const std::string& script, const char* seconds) {
  std::vector<std::string> arguments = {
      "--headless", "--scene", kScene.string(), "--save", (folder / "save.db").string(),
      "--seconds",  seconds,   "--seed",        "7",      "--json"};
  arguments.push_back("--verbose");  // the game's diagnostic lines, which the test reads
  if (!script.empty()) {
    arguments.push_back("--input");
    arguments.push_back(script);
  }
  test::GameProcess game(folder.path(), arguments);
  EXPECT_EQ(game.ExitCode(), 0) << game.output();
  const std::string& out = game.standardOutput();
  const std::size_t start = out.rfind("\n{");
  GameRun run{
      nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1), nullptr, false),
      game.output()};
  EXPECT_FALSE(run.summary.is_discarded()) << out;
  return run;
}

std::vector<float> Table(const char* name) {
  std::ifstream in(kContent / "tables" / name);
  std::vector<float> values;
  for (float v; in >> v;) values.push_back(v);
  return values;
}

float Price(const std::vector<float>& table, int n) { return game::RightButton::Price(table, n); }

// What the save holds of the board, the rosters and the purchases.
struct Saved {
  std::vector<int> board[2];  // the level of each cell, 0 when its icon is not shown
  std::vector<int> rosters[5];
  int chefs = 0, waiters = 0;
  float money = 0.0f;

  explicit Saved(const fs::path& file) {
    engine::SaveStore store(file);
    for (int k = 0; k < 2; ++k)
      for (int i = 1; i <= kCells; ++i) {
        const std::string key = std::string("board.") + kKinds[k] + "." + std::to_string(i);
        board[k].push_back(store.GetBool(key + "midSlotEnable") ? store.GetInt(key + "midSlot")
                                                                : 0);
      }
    for (int r = 0; r < 5; ++r) rosters[r] = store.GetIntList(kRosters[r]);
    chefs = store.GetInt("TatalChef");
    waiters = store.GetInt("TotalWaiter");
    money = store.GetFloat("Money", 58.0f);
  }
  // A level-n icon or staff member stands for 2^(n-1) purchases.
  long long Purchases() const {
    long long sum = 0;
    for (const auto& cells : board)
      for (int level : cells)
        if (level > 0) sum += 1LL << (level - 1);
    for (const auto& roster : rosters)
      for (int level : roster) sum += 1LL << (level - 1);
    return sum;
  }
  bool operator==(const Saved& o) const {
    for (int k = 0; k < 2; ++k)
      if (board[k] != o.board[k]) return false;
    for (int r = 0; r < 5; ++r)
      if (rosters[r] != o.rosters[r]) return false;
    return chefs == o.chefs && waiters == o.waiters;
  }
};

float PricesPaid(const Saved& s) {
  const std::vector<float> chef = Table("chef_cost.txt"), waiter = Table("waiter_cost.txt");
  float paid = 0.0f;
  for (int n = 0; n < s.chefs; ++n) paid += Price(chef, n);
  for (int n = 0; n < s.waiters; ++n) paid += Price(waiter, n);
  return paid;
}

TEST(BoardPlay, ANewPlayersFirstStaffWorkAndTheBoardIsAsLeftAfterARestart) {
  const test::TempFolder folder;
  const GameRun first = Play(folder, FIXTURE_DIR "/board_play.jsonl", "120");
  EXPECT_NE(first.output.find("Merge icon ici"), std::string::npos);
  const Saved left(folder / "save.db");
  EXPECT_EQ(left.rosters[0], std::vector<int>{2}) << "the merged chef at the fry station";
  EXPECT_EQ(left.rosters[4], std::vector<int>{1}) << "the waiter at the waiters' station";
  // Later, with what they earned, one more chef and one more waiter, left on the boards.
  EXPECT_EQ(left.chefs, 3);
  EXPECT_EQ(left.waiters, 2);
  std::vector<int> oneIcon(kCells, 0);
  oneIcon[0] = 1;
  for (int k = 0; k < 2; ++k) EXPECT_EQ(left.board[k], oneIcon) << kKinds[k];
  const double start = first.summary["moneyStart"], end = first.summary["moneyEnd"];
  const double credited = first.summary["moneyCredited"];
  EXPECT_DOUBLE_EQ(end, start - (12 + 16 + 21 + 25 + 29) + credited);
  EXPECT_GT(first.summary["customersPaid"].get<int>(), 0) << "served within the first two minutes";

  const GameRun second = Play(folder, "", "60");
  EXPECT_DOUBLE_EQ(second.summary["moneyStart"].get<double>(), end);
  EXPECT_GT(second.summary["foodsCooked"].get<int>(), 0) << "the chef cooks again";
  EXPECT_GT(second.summary["customersPaid"].get<int>(), 0) << "the waiter serves again";
  const Saved after(folder / "save.db");
  EXPECT_TRUE(after == left) << "the board, rosters and counts as they were left";
}

// A storm of presses and drags between random places: the buy button and cells of the board
// that the current view shows, the stations and anywhere on the screen, with now and then a tap
// on the other view's button.
std::string Storm(const fs::path& path, int events, std::uint32_t seed) {
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
  std::string view = "Kitchen";  // a new game opens on the kitchen
  auto panel = [&] { return R"({"ui": "Canvas/)" + view + " Panel/"; };
  auto place = [&]() -> std::string {
    switch (pick(6)) {
      case 0: return panel() + R"(Buy"})";
      case 1:
      case 2: return panel() + "Cell " + std::to_string(1 + pick(kCells)) + "\"}";
      case 3:
        return pick(2) ? R"({"object": "Fry Station/Floor Area"})"
                       : R"({"object": "Waiter Station/Floor Area"})";
      case 4: return R"({"object": "Fry Station/Bench 1"})";
      default: return "[" + std::to_string(pick(1080)) + ", " + std::to_string(pick(1920)) + "]";
    }
  };
  std::ofstream out(path);
  double t = 1.0;
  for (int e = 0; e < events;) {
    if (pick(8) == 0) {  // a switch to the other view, which blends for half a second
      view = view == "Kitchen" ? "Restaurant" : "Kitchen";
      const std::string button = R"({"ui": "Canvas/)" + view + "\"}";
      out << "{\"t\": " << t << ", \"press\": " << button << "}\n";
      out << "{\"t\": " << t + 0.05 << ", \"release\": " << button << "}\n";
      e += 2;
      t += 0.6;
      continue;
    }
    if (pick(4) == 0) {  // a tap on the buy button
      const std::string button = panel() + R"(Buy"})";
      out << "{\"t\": " << t << ", \"press\": " << button << "}\n";
      out << "{\"t\": " << t + 0.05 << ", \"release\": " << button << "}\n";
      e += 2;
      t += 0.2;
      continue;
    }
    out << "{\"t\": " << t << ", \"press\": " << place() << "}\n";
    ++e;
    const int moves = pick(4);
    for (int m = 0; m < moves && e < events; ++m, ++e) {
      t += 0.05 + 0.05 * pick(4);
      out << "{\"t\": " << t << ", \"move\": " << place() << "}\n";
    }
    t += 0.05 + 0.05 * pick(6);
    out << "{\"t\": " << t << ", \"release\": " << place() << "}\n";
    ++e;
    t += 0.05 + 0.1 * pick(5);
  }
  return std::to_string(static_cast<int>(t) + 5);
}

constexpr double kStormMoney = 5000.0;

TEST(BoardPlay, ARandomStormLosesAndDoublesNobodyAndTheMoneyAddsUp) {
  const char* asked = std::getenv("BOARD_SOAK_EVENTS");
  const int events = asked ? std::max(10, std::atoi(asked)) : 1000;
  for (const std::uint32_t seed : {11u, 12u}) {
    SCOPED_TRACE(seed);
    const test::TempFolder folder;
    const fs::path script = folder / "storm.jsonl";
    const std::string seconds = Storm(script, events, seed);
    {
      // Money for many purchases, so that the boards fill, merge and empty again.
      engine::SaveStore store(folder / "save.db");
      store.SetFloat("Money", kStormMoney);
      // The fry station open, as the tutorial's first step leaves it.
      store.SetBool("slot.fry.slotGameSlot", true);
    }
    const GameRun first = Play(folder, script.string(), seconds.c_str());
    const Saved left(folder / "save.db");
    EXPECT_GT(left.chefs + left.waiters, 5) << "the storm bought staff";
    EXPECT_EQ(left.Purchases(), left.chefs + left.waiters) << first.output.substr(0, 2000);
    const double credited = first.summary["moneyCredited"];
    EXPECT_NEAR(first.summary["moneyEnd"].get<double>(), kStormMoney + credited - PricesPaid(left),
                0.01);
    EXPECT_NEAR(left.money, kStormMoney + credited - PricesPaid(left), 0.01);

    Play(folder, "", "3");
    const Saved after(folder / "save.db");
    EXPECT_TRUE(after == left) << "a restart restores exactly what was saved";
  }
}

}  // namespace
