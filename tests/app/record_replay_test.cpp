// Input recording: what the device was fed comes back as an input script that plays the same
// input, and a window session recorded under a private X server replays headless to the same
// state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/script/input_recorder.h"
#include "app/script/input_script.h"
#include "core/input/device.h"
#include "support/game_process.h"
#include "support/temp_folder.h"
#include "xvfb.h"

namespace {

using Kind = app::ScriptEvent::Kind;

// Records what a device is fed and checks that the script that comes out means the same input. One
// test drives the recorder directly with queued mouse, touch and key input; the others start the
// game as a separate process. The session tests play in a window with recording on, then run
// headless with the recorded file as input, and compare the state hash that each run prints in its
// last line. That comparison needs the same scene, seed and length for both runs. The file reader
// here gives an empty string for a file that cannot be opened.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(InputRecorder, WritesWhatTheDeviceWasFedAsAScriptOfTheSameFrames) {
  const test::TempFolder folder;
  const std::filesystem::path file = folder / "rec.jsonl";
  engine::Device device;
  device.SetScreenSize(540, 960);
  {
    // The recorder lives in an inner block so that it is destroyed, and its file closed, before
    // the file is read back.
    app::InputRecorder recorder(file);
    // Its dt still counts although there is nothing to write: the next frame's events get the time
    // 0.5 + 0.25 = 0.75.
    recorder.BeforeFrame(device, 0.5f);  // nothing yet
    device.BeginFrame();
    device.QueueMousePosition({270, 960});  // hovering: no button down, nothing to say
    device.QueueMouseButton(0, true);
    device.QueueTouch({3, {54, 96}, engine::TouchPhase::Began});
    device.QueueKeyDown("F1");
    // Called after the input is queued and before BeginFrame, in the same place where a player
    // would feed the device.
    recorder.BeforeFrame(device, 0.25f);
    device.BeginFrame();
    device.QueueMousePosition({100, 200});
    // A script has no line for a canceled touch, so it is expected back as a release at the
    // touch's last place.
    device.QueueTouch({3, {54, 96}, engine::TouchPhase::Canceled});
    recorder.BeforeFrame(device, 0.25f);
    device.BeginFrame();
    device.QueueMouseButton(0, false);
    // No BeginFrame follows, yet the release must be in the file: the recorder reads the queued
    // input itself. The button event carries no position, so the mouse's last one, (100, 200), is
    // used.
    recorder.BeforeFrame(device, 0.25f);
  }
  const app::InputScript script = app::ParseInputScript(Read(file), "rec.jsonl");
  ASSERT_EQ(script.events.size(), 6u) << Read(file);
  struct Expected {
    double t;
    Kind kind;
    int finger;
    glm::vec2 at;
  };
  // Device positions are doubled and flipped into script pixels: the touch at (54, 96) becomes
  // (108, 1920 - 192) = (108, 1728). The hover before the press gives no event of its own, only
  // the position of the press.
  const Expected expected[] = {{0.75, Kind::Press, -1, {540, 0}},    {0.75, Kind::Press, 3, {108, 1728}},
                               {0.75, Kind::Key, -1, {0, 0}},        {1.0, Kind::Move, -1, {200, 1520}},
                               {1.0, Kind::Release, 3, {108, 1728}}, {1.25, Kind::Release, -1, {200, 1520}}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const app::ScriptEvent& e = script.events[i];
    EXPECT_DOUBLE_EQ(e.t, expected[i].t) << i;
    EXPECT_EQ(e.kind, expected[i].kind) << i;
    // A key has neither finger nor position, so those columns of its row are not compared.
    if (e.kind == Kind::Key) {
      EXPECT_EQ(e.key, "F1");
      continue;
    }
    EXPECT_EQ(e.finger, expected[i].finger) << i;
    EXPECT_NEAR(e.at.pixels.x, expected[i].at.x, 1e-3) << i;
    EXPECT_NEAR(e.at.pixels.y, expected[i].at.y, 1e-3) << i;
  }
}

TEST(InputRecorder, AFileThatCannotBeMadeIsAClearErrorBeforeTheRun) {
  const test::TempFolder folder;
  // The folders on the way to the file do not exist, and the game is expected to stop with exit
  // code 2 instead of making them.
  test::GameProcess game(folder.path(), {"--headless", "--seconds", "1", "--record",
                                         (folder / "no" / "such" / "dir" / "rec.jsonl").string()});
  EXPECT_EQ(game.ExitCode(), 2);
  EXPECT_NE(game.output().find("cannot record the input to"), std::string::npos) << game.output();
}

nlohmann::json LastLineJson(const std::string& output) {
  // Trailing newlines are cut so that the search finds the start of the last line with text. With
  // a single line rfind returns npos, and npos + 1 wraps to 0, which takes the whole text. Output
  // that does not end in JSON makes parse throw.
  std::string text = output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return nlohmann::json::parse(text.substr(text.rfind('\n') + 1));
}

TEST(RecordAndReplay, AWindowSessionReplaysHeadlessToTheSameState) {
  test::Xvfb server;
  if (!server.ok()) GTEST_SKIP() << server.error();
  const test::TempFolder folder;
  const std::string scene = CONTENT_DIR "/scenes/restaurant_demo.json";
  // The session: a chef picked up at its bench and carried about, waiters taken off their
  // station and let go in the dining room, by touch and by mouse.
  const std::filesystem::path played = folder / "played.jsonl";
  // The unnamed stream is destroyed at the end of this statement, so the file is complete before
  // the game starts.
  std::ofstream(played) << R"({"t": 1.5, "press": {"object": "Fry Station/Bench 1/Top"}}
{"t": 1.7, "move": [700, 500]}
{"t": 2.0, "release": {"object": "Burger Station"}}
{"t": 2.5, "press": [940, 1000], "finger": 2}
{"t": 2.8, "move": [500, 1500], "finger": 2}
{"t": 3.0, "release": [400, 1500], "finger": 2}
{"t": 3.5, "press": {"object": "Pizza Station/Bench 2/Top"}}
{"t": 4.0, "release": [300, 1600]}
)";
  const std::filesystem::path recorded = folder / "recorded.jsonl";
  test::GameProcess window(folder.path(),
                           {"--scene", scene, "--seed", "7", "--seconds", "6", "--json", "--save",
                            (folder / "window.db").string(), "--input", played.string(),
                            "--record", recorded.string()},
                           {{"DISPLAY", server.display()}});
  ASSERT_EQ(window.ExitCode(), 0) << window.output();
  const std::string windowHash = LastLineJson(window.standardOutput())["stateHash"];
  // Guards against a recording that is nearly empty; the session played has eight events.
  ASSERT_GE(app::ParseInputScript(Read(recorded), "recorded").events.size(), 6u) << Read(recorded);

  // The replay reads the recorded file, not the played one, and saves to a database of its own so
  // that it does not start from what the window run stored.
  test::GameProcess replay(folder.path(),
                           {"--headless", "--json", "--scene", scene, "--seed", "7", "--seconds", "6",
                            "--save", (folder / "replay.db").string(), "--input", recorded.string()});
  ASSERT_EQ(replay.ExitCode(), 0) << replay.output();
  EXPECT_EQ(LastLineJson(replay.standardOutput())["stateHash"], windowHash);
}

// The player robot in the window, as a person would watch it: its first seconds, recorded, replay
// headless to the same state.
TEST(RecordAndReplay, TheRobotPlayingInTheWindowReplaysHeadlessToTheSameState) {
  test::Xvfb server;
  if (!server.ok()) GTEST_SKIP() << server.error();
  const test::TempFolder folder;
  const std::string scene = CONTENT_DIR "/scenes/restaurant.json";
  const std::filesystem::path recorded = folder / "recorded.jsonl";
  test::GameProcess window(folder.path(),
                           {"--scene", scene, "--seed", "5", "--seconds", "15", "--json", "--save",
                            (folder / "window.db").string(), "--autoplay", "--record", recorded.string()},
                           {{"DISPLAY", server.display()}});
  ASSERT_EQ(window.ExitCode(), 0) << window.output();
  const nlohmann::json played = LastLineJson(window.standardOutput());
  // Proves that the robot did place something, since two idle runs could agree without showing
  // anything. A missing count reads as 0 and fails.
  EXPECT_GT(played["autoplay"].value("place", 0), 0) << played.dump();

  // Runs without --autoplay: all that the robot did has to come from the recorded input.
  test::GameProcess replay(folder.path(),
                           {"--headless", "--json", "--scene", scene, "--seed", "5", "--seconds", "15",
                            "--save", (folder / "replay.db").string(), "--input", recorded.string()});
  ASSERT_EQ(replay.ExitCode(), 0) << replay.output();
  EXPECT_EQ(LastLineJson(replay.standardOutput())["stateHash"], played["stateHash"]);
}

}  // namespace
