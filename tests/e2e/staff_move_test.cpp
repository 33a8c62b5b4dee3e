// Staff moved by the player, through input scripts played into the game program: a chef dragged
// from one station to another works there and is there again after a restart, and a long run of
// random pickups and releases loses, doubles and strands no one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

const std::filesystem::path kContent = CONTENT_DIR;

// The demo restaurant with the given staff levels per station object ({} for none), written into
// the test's folder.
std::string DemoWithStaff(const test::TempFolder& folder,
                          const std::map<std::string, std::vector<int>>& staff) {
  std::ifstream in(kContent / "scenes" / "restaurant_demo.json");
  json scene = json::parse(in, nullptr, true, /*ignore_comments=*/true);
  for (json& object : scene["objects"]) {
    if (!object.contains("components")) continue;
    for (json& component : object["components"])
      if (component["type"] == "SaveAndLoad") {
        const auto found = staff.find(object["name"].get<std::string>());
        component["fields"]["startLevels"] =
            found == staff.end() ? std::vector<int>{} : found->second;
      }
  }
  const std::filesystem::path path = folder / "scene.json";
  std::ofstream(path) << scene.dump(1);
  return path.string();
}

std::string WriteScript(const test::TempFolder& folder, const std::string& name,
                        const std::string& text) {
  const std::filesystem::path path = folder / name;
  std::ofstream(path) << text;
  return path.string();
}

struct GameRun {
  int exitCode = -1;
  json summary;
  std::string output;
};

// One headless run of the scene on the folder's save, with a script when one is given.
GameRun Play(const test::TempFolder& folder, const std::string& scene, const char* seconds,
             const std::string& script = "") {
  std::vector<std::string> arguments{
      "--headless", "--json", "--seed", "7",
      "--scene",    scene,    "--save", (folder / "save.db").string(),
      "--seconds",  seconds};
  arguments.push_back("--verbose");  // the game's diagnostic lines, which the test counts
  if (!script.empty()) arguments.insert(arguments.end(), {"--input", script});
  test::GameProcess game(folder.path(), arguments);
  GameRun run;
  run.exitCode = game.ExitCode();
  run.output = game.output();
  if (run.exitCode == 0) run.summary = json::parse(game.standardOutput());
  return run;
}

std::vector<int> Levels(const json& summary, const std::string& station, const char* what) {
  return summary["staff"]["stations"][station][what].get<std::vector<int>>();
}

// Every station's staff are what its roster holds and what a restart brings back, and no staff
// member is without a station.
void ExpectRostersMatchStaff(const json& summary, const std::string& when) {
  for (const auto& [station, entry] : summary["staff"]["stations"].items()) {
    EXPECT_EQ(entry["staff"], entry["roster"]) << station << " " << when;
    EXPECT_EQ(entry["staff"], entry["restored"]) << station << " " << when;
  }
  EXPECT_EQ(summary["staff"]["unattached"], 0) << when;
}

void ExpectTablesSound(const json& summary, const std::string& when) {
  const json& tables = summary["tables"];
  EXPECT_EQ(tables["freeTwice"], 0) << when;
  EXPECT_EQ(tables["heldTwice"], 0) << when;
  EXPECT_EQ(tables["freeAndHeld"], 0) << when;
  EXPECT_LE(tables["free"].get<int>() + tables["held"].get<int>(), tables["tables"].get<int>())
      << when;
}

int StaffCount(const json& summary) {
  std::size_t count = 0;
  for (const auto& [station, entry] : summary["staff"]["stations"].items())
    count += entry["staff"].size();
  return static_cast<int>(count);
}

TEST(StaffMove, AChefDraggedToAnotherStationWorksThereAndIsThereAfterARestart) {
  const test::TempFolder folder;
  const std::string scene = DemoWithStaff(folder, {{"Fry Station", {2}}, {"Waiter Station", {1}}});
  // The only chef is pressed where it stands, carried over the burger station and let go there.
  const std::string script = WriteScript(folder, "move.jsonl",
                                         R"script({"t": 5, "press": {"object": "Chef(Clone)"}}
{"t": 5.2, "move": {"object": "Fry Station/Area"}}
{"t": 5.4, "move": {"object": "Burger Station/Floor Area"}}
{"t": 5.6, "move": {"object": "Burger Station"}}
{"t": 5.8, "release": {"object": "Burger Station"}}
)script");

  const GameRun moved = Play(folder, scene, "60", script);
  ASSERT_EQ(moved.exitCode, 0) << moved.output;
  EXPECT_EQ(Levels(moved.summary, "Fry Station", "staff"), std::vector<int>{});
  EXPECT_EQ(Levels(moved.summary, "Burger Station", "staff"), std::vector<int>{2});
  ExpectRostersMatchStaff(moved.summary, "after the move");
  EXPECT_EQ(StaffCount(moved.summary), 2);

  // The burger station's chef is the only one: everything cooked after the restart is its work.
  const GameRun restarted = Play(folder, scene, "60");
  ASSERT_EQ(restarted.exitCode, 0) << restarted.output;
  EXPECT_EQ(Levels(restarted.summary, "Fry Station", "staff"), std::vector<int>{});
  EXPECT_EQ(Levels(restarted.summary, "Burger Station", "staff"), std::vector<int>{2});
  ExpectRostersMatchStaff(restarted.summary, "after the restart");
  EXPECT_EQ(StaffCount(restarted.summary), 2);
  EXPECT_GT(restarted.summary["foodsCooked"].get<int>(), 0);
}

// One scripted position: pixels of the script's screen, or an object's centre.
std::string Pixels(double x, double y) {
  std::ostringstream text;
  text << "[" << x << ", " << y << "]";
  return text.str();
}
std::string Object(const std::string& path) { return R"({"object": ")" + path + R"("})"; }

// Presses at random moments where staff work, in blocks that switch between the two views: in
// the kitchen view where a chef stands to cook at a random bench of a random food station, let go
// on the strip between the counter and the board, away from any station, so the chef goes back
// to its own; in the restaurant view on the waiters' station or in the dining room (a
// waiter walking there), let go about where it was pressed or elsewhere in the dining room.
// Letting chefs go over the kitchen would move them between stations: chefs of the back stations
// walk across the front ones, so random releases there would drain the back stations and leave
// their orders never cooked (moving staff between stations has its own test). Everything stays
// above the board, where a release would take the staff member onto it.
std::string RandomPickups(int count, double from, double to, unsigned seed) {
  const char* stations[] = {"Fry Station", "Burger Station", "Pizza Station", "Sushi Station"};
  constexpr int kBlock = 25;       // pickups per view
  constexpr int kSwitchSlots = 4;  // pickup slots left free while the camera blends
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> station(0, 3), bench(1, 2);
  std::uniform_real_distribution<double> waiterX(760, 890), waiterY(510, 700);
  std::uniform_real_distribution<double> diningX(150, 950), diningY(350, 1050);
  std::uniform_real_distribution<double> stripX(150, 950), stripY(960, 1090);
  std::uniform_real_distribution<double> jitter(-30, 30), chance(0, 1);
  std::ostringstream script;
  const double step = (to - from) / count;
  bool kitchen = true;  // a new game opens on the kitchen
  for (int i = 0; i < count; ++i) {
    const double t = from + (i + chance(random) * 0.3) * step;
    if (i % kBlock == kBlock - kSwitchSlots) {
      kitchen = !kitchen;
      const std::string view =
          kitchen ? R"({"ui": "Canvas/Kitchen"})" : R"({"ui": "Canvas/Restaurant"})";
      script << R"({"t": )" << t << R"(, "press": )" << view << "}\n"
             << R"({"t": )" << t + step * 0.3 << R"(, "release": )" << view << "}\n";
    }
    if (i % kBlock >= kBlock - kSwitchSlots) continue;
    std::string press, release;
    if (kitchen) {
      press = Object(std::string(stations[station(random)]) + "/Bench " +
                     std::to_string(bench(random)));
      release = Pixels(stripX(random), stripY(random));
    } else {
      const bool atStation = chance(random) < 0.5;
      const double x = atStation ? waiterX(random) : diningX(random);
      const double y = atStation ? waiterY(random) : diningY(random);
      press = Pixels(x, y);
      release = chance(random) < 0.4 ? Pixels(diningX(random), diningY(random))
                                     : Pixels(x + jitter(random), y + jitter(random));
    }
    script << R"({"t": )" << t << R"(, "press": )" << press << "}\n"
           << R"({"t": )" << t + step * 0.3 << R"(, "move": )" << release << "}\n"
           << R"({"t": )" << t + step * 0.6 << R"(, "release": )" << release << "}\n";
  }
  return script.str();
}

TEST(StaffMove, RandomPickupsAndReleasesLoseAndDoubleNoOneAndServiceGoesOn) {
  const test::TempFolder folder;
  const std::string scene = kContent / "scenes" / "restaurant_demo.json";
  const int pickups = std::getenv("STAFF_PICKUPS") ? std::atoi(std::getenv("STAFF_PICKUPS")) : 2500;
  const std::string script =
      WriteScript(folder, "pickups.jsonl", RandomPickups(pickups, 5.0, 480.0, 11));

  const GameRun played = Play(folder, scene, "560", script);
  ASSERT_EQ(played.exitCode, 0) << played.output;
  // The same run stopped two minutes earlier (a run repeats itself): customers paid since. The
  // last pickup is at 480 s: a meal (cooking, serving, eating) takes longer than the 20 s after it.
  const test::TempFolder earlierFolder;
  const GameRun earlier = Play(earlierFolder, scene, "440", script);
  ASSERT_EQ(earlier.exitCode, 0) << earlier.output;
  EXPECT_GT(played.summary["customersPaid"].get<int>(),
            earlier.summary["customersPaid"].get<int>() + 5)
      << played.summary.dump();
  ExpectRostersMatchStaff(played.summary, "after the pickups");
  ExpectTablesSound(played.summary, "after the pickups");
  EXPECT_EQ(StaffCount(played.summary), 12);
  std::size_t releases = 0;
  for (std::size_t at = played.output.find("re control"); at != std::string::npos;
       at = played.output.find("re control", at + 1))
    ++releases;
  EXPECT_GE(releases, 200u) << "too few presses caught a staff member to prove anything";

  // Restarted on the same save, everyone is back where the rosters say and customers pay.
  const GameRun restarted = Play(folder, scene, "120");
  ASSERT_EQ(restarted.exitCode, 0) << restarted.output;
  ExpectRostersMatchStaff(restarted.summary, "after the restart");
  ExpectTablesSound(restarted.summary, "after the restart");
  EXPECT_EQ(StaffCount(restarted.summary), 12);
  EXPECT_GT(restarted.summary["customersPaid"].get<int>(), 5);
  RecordProperty("releases", static_cast<int>(releases));
}

}  // namespace
