// The audit (--audit) on every shipped scene: ten game minutes with nobody playing and with the
// robot, and a second run on the save the first left, pass it. A scene that seeds staff (the
// demo) gives them to the player unbought, on every run of its save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json AuditOf(const std::string& out) {
  std::istringstream lines(out);
  nlohmann::json summary = nlohmann::json::object();
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line.front() == '{') summary = nlohmann::json::parse(line, nullptr, false);
  return summary.is_object() && summary.contains("audit") ? summary["audit"]
                                                          : nlohmann::json::object();
}

// Every shipped scene, alone and with the robot: one test each, so that each stays short in the
// sanitizer build.
struct SceneRun {
  const char* scene;
  bool robot;
};

class AuditScenes : public testing::TestWithParam<SceneRun> {};

TEST_P(AuditScenes, TenMinutesKeepTheAuditOnANewSaveAndOnTheSaveTheyLeft) {
  const SceneRun& c = GetParam();
  const fs::path scene = fs::path(CONTENT_DIR) / "scenes" / c.scene;
  ASSERT_TRUE(fs::exists(scene)) << scene;
  const test::TempFolder folder;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::vector<std::string> arguments = {"--headless",
                                          "--audit",
                                          "--json",
                                          "--scene",
                                          scene.string(),
                                          "--save",
                                          (folder / "save.db").string(),
                                          "--seed",
                                          "3",
                                          "--seconds",
                                          "600"};
    if (c.robot) arguments.push_back("--autoplay");
    test::GameProcess game(folder.path(), arguments);
    EXPECT_EQ(game.ExitCode(), 0) << game.output().substr(0, 4000);
    const nlohmann::json audit = AuditOf(game.standardOutput());
    EXPECT_EQ(audit.value("violations", -1), 0) << audit.dump(1);
    // The check at the tenth minute and the last one fall at the same moment: a gesture of the
    // robot then defers both, so nine of the eleven still show the staff audited throughout.
    EXPECT_GE(audit.value("staffChecks", 0), 9) << audit.dump(1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryShippedScene, AuditScenes,
    testing::Values(SceneRun{"restaurant.json", false}, SceneRun{"restaurant.json", true},
                    SceneRun{"restaurant_demo.json", false}, SceneRun{"restaurant_demo.json", true},
                    SceneRun{"startup.json", false}, SceneRun{"startup.json", true}));

// The list above is every scene that ships.
TEST(AuditScenesList, NamesEveryShippedScene) {
  std::vector<std::string> shipped;
  for (const auto& entry : fs::directory_iterator(fs::path(CONTENT_DIR) / "scenes"))
    if (entry.path().extension() == ".json") shipped.push_back(entry.path().filename().string());
  std::sort(shipped.begin(), shipped.end());
  EXPECT_EQ(shipped,
            (std::vector<std::string>{"restaurant.json", "restaurant_demo.json", "startup.json"}));
}

}  // namespace
