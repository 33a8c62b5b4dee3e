// Staff dragged up from the board need no long reach: a release on a station's drop pad, the
// floor patches just above the board (one per open kitchen station, one for the waiters'
// station), puts the chef or waiter at that station, as a release on the station itself does.
// Played through input scripts into the game program, headless, on the shipped restaurant.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScene = fs::path(CONTENT_DIR) / "scenes" / "restaurant.json";

// Unlocks the fry station, buys two chefs and merges them into cell 2 (the tutorial's first
// steps), then drags the level-2 chef from cell 2 to `target`.
std::string DropScript(const std::string& target) {
  return R"({"t": 0.3, "press": {"ui": "Canvas/Kitchen Panel/Fry Slot Unlock"}}
{"t": 0.4, "release": {"ui": "Canvas/Kitchen Panel/Fry Slot Unlock"}}
{"t": 0.6, "press": {"ui": "Purchase Canvas/Fry Slot Panel/Buy"}}
{"t": 0.7, "release": {"ui": "Purchase Canvas/Fry Slot Panel/Buy"}}
{"t": 1.0, "press": {"ui": "Canvas/Kitchen Panel/Buy"}}
{"t": 1.1, "release": {"ui": "Canvas/Kitchen Panel/Buy"}}
{"t": 1.5, "press": {"ui": "Canvas/Kitchen Panel/Buy"}}
{"t": 1.6, "release": {"ui": "Canvas/Kitchen Panel/Buy"}}
{"t": 2.0, "press": {"ui": "Canvas/Kitchen Panel/Cell 1"}}
{"t": 2.1, "move": {"ui": "Canvas/Kitchen Panel/Cell 1"}}
{"t": 2.2, "move": {"ui": "Canvas/Kitchen Panel/Cell 2"}}
{"t": 2.4, "release": {"ui": "Canvas/Kitchen Panel/Cell 2"}}
{"t": 3.0, "press": {"ui": "Canvas/Kitchen Panel/Cell 2"}}
{"t": 3.1, "move": {"ui": "Canvas/Kitchen Panel/Title"}}
{"t": 3.3, "move": )" +
         target + R"(}
{"t": 3.6, "move": )" +
         target + R"(}
{"t": 3.8, "release": )" +
         target + R"(}
)";
}

nlohmann::json Play(const test::TempFolder& folder, const std::string& script) {
  const fs::path path = folder / "drop.jsonl";
  std::ofstream(path) << script;
  test::GameProcess game(
      folder.path(), {"--headless", "--json", "--seed", "7", "--scene", kScene.string(), "--save",
                      (folder / "save.db").string(), "--seconds", "6", "--input", path.string()});
  EXPECT_EQ(game.ExitCode(), 0) << game.output();
  const std::string& out = game.standardOutput();
  const std::size_t start = out.rfind("\n{");
  return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1));
}

std::vector<int> FryStaff(const nlohmann::json& summary) {
  return summary["staff"]["stations"]["Fry Station"]["staff"].get<std::vector<int>>();
}

TEST(StationDropPad, AChefReleasedOnThePadAboveTheBoardWorksAtItsStation) {
  struct Case {
    const char* what;
    std::string target;
    std::vector<int> staff;
  };
  // Positions are of the 1080 x 1920 portrait reference; the board's panel begins at y 1120.
  const Case cases[] = {
      {"on the pad, by name", R"({"object": "Fry Station/Drop Pad"})", {2}},
      {"on the pad, just above the board (y 1120)", "[200, 1000]", {2}},
      {"on the station itself, as before", R"({"object": "Fry Station/Floor Area"})", {2}},
      {"on the pad of a locked station", "[880, 1000]", {}},
      {"on the counter, above the pads", "[540, 890]", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    EXPECT_EQ(FryStaff(Play(folder, DropScript(c.target))), c.staff);
  }
}

// After the kitchen's first steps (the chef placed on its station by name), the restaurant's:
// a table unlocked, a waiter bought, and dragged from the waiters' board to `target`.
std::string WaiterDropScript(const std::string& target) {
  return DropScript(R"({"object": "Fry Station/Floor Area"})") +
         R"({"t": 4.2, "press": {"ui": "Canvas/Restaurant"}}
{"t": 4.3, "release": {"ui": "Canvas/Restaurant"}}
{"t": 4.32, "press": {"ui": "Canvas/Restaurant Panel/Table 5 Slot Unlock"}}
{"t": 4.36, "release": {"ui": "Canvas/Restaurant Panel/Table 5 Slot Unlock"}}
{"t": 4.4, "press": {"ui": "Purchase Canvas/Table 5 Slot Panel/Buy"}}
{"t": 4.44, "release": {"ui": "Purchase Canvas/Table 5 Slot Panel/Buy"}}
{"t": 4.5, "press": {"ui": "Canvas/Restaurant Panel/Buy"}}
{"t": 4.6, "release": {"ui": "Canvas/Restaurant Panel/Buy"}}
{"t": 5.0, "press": {"ui": "Canvas/Restaurant Panel/Cell 1"}}
{"t": 5.1, "move": {"ui": "Canvas/Restaurant Panel/Title"}}
{"t": 5.3, "move": )" +
         target + R"(}
{"t": 5.6, "move": )" +
         target + R"(}
{"t": 5.8, "release": )" +
         target + R"(}
)";
}

TEST(StationDropPad, AWaiterReleasedOnItsPadAboveTheBoardServesAtTheWaitersStation) {
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"[870, 990]", {1}},  // the pad, just above the board
      {"[540, 1000]", {}},  // the floor beside it
  };
  for (const auto& [target, staff] : cases) {
    SCOPED_TRACE(target);
    test::TempFolder folder;
    const nlohmann::json summary = Play(folder, WaiterDropScript(target));
    EXPECT_EQ(summary["staff"]["stations"]["Waiter Station"]["staff"].get<std::vector<int>>(),
              staff);
  }
}

}  // namespace
