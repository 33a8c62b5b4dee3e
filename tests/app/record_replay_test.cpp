// Input recording: what the device was fed comes back as an input script that plays the same
// input, and a window session recorded under a private X server replays headless to the same
// state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script/input_recorder.h"
#include "app/script/input_script.h"
#include "core/input/device.h"
#include "support/game_process.h"
#include "support/temp_folder.h"
#include "xvfb.h"

namespace {

using Kind = app::ScriptEvent::Kind;

// Returns the whole file, or an empty string if it cannot be opened. The tests also use it to
// compare the save's bytes before and after a run.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Frames run as BeginFrame, queued input, BeforeFrame with the frame's length. The device has y
// going up on a 540 x 960 screen and the script has y going down at twice the size, so (54, 96)
// becomes (108, (960 - 96) * 2) = (108, 1728).
TEST(InputRecorder, WritesWhatTheDeviceWasFedAsAScriptOfTheSameFrames) {
  const test::TempFolder folder;
  const std::filesystem::path file = folder / "rec.jsonl";
  engine::Device device;
  device.SetScreenSize(540, 960);
  {
    // The inner block ends the recorder's life, and with it the recording, before the file is read
    // back.
    app::InputRecorder recorder(file, {});
    // A frame without input writes no event but still moves the clock, which is why the first
    // events come at 0.5 + 0.25 = 0.75.
    recorder.BeforeFrame(device, 0.5f);  // nothing yet
    device.BeginFrame();
    device.QueueMousePosition({270, 960});  // hovering: no button down, nothing to say
    device.QueueMouseButton(0, true);
    device.QueueTouch({3, {54, 96}, engine::TouchPhase::Began});
    device.QueueKeyDown("F1");
    recorder.BeforeFrame(device, 0.25f);
    device.BeginFrame();
    device.QueueMousePosition({100, 200});
    // A script has no cancel, so a cancelled touch is expected back as a release at its last
    // place.
    device.QueueTouch({3, {54, 96}, engine::TouchPhase::Canceled});
    recorder.BeforeFrame(device, 0.25f);
    device.BeginFrame();
    // No new position is queued in this frame, so the release is expected where the mouse was
    // last, at (200, 1520).
    device.QueueMouseButton(0, false);
    recorder.BeforeFrame(device, 0.25f);
  }
  const app::InputScript script = app::ParseInputScript(Read(file), "rec.jsonl");
  // Must hold before the loop below indexes the events. Had the hover been recorded, there would
  // be seven.
  ASSERT_EQ(script.events.size(), 6u) << Read(file);
  struct Expected {
    double t;
    Kind kind;
    int finger;
    glm::vec2 at;
  };
  // Within one frame the mouse comes first, then the touch, then the key. Finger -1 stands for the
  // mouse.
  const Expected expected[] = {
      {0.75, Kind::Press, -1, {540, 0}},    {0.75, Kind::Press, 3, {108, 1728}},
      {0.75, Kind::Key, -1, {0, 0}},        {1.0, Kind::Move, -1, {200, 1520}},
      {1.0, Kind::Release, 3, {108, 1728}}, {1.25, Kind::Release, -1, {200, 1520}}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const app::ScriptEvent& e = script.events[i];
    EXPECT_DOUBLE_EQ(e.t, expected[i].t) << i;
    EXPECT_EQ(e.kind, expected[i].kind) << i;
    // A key has no finger or position to compare, so the values in its row are just fillers.
    if (e.kind == Kind::Key) {
      EXPECT_EQ(e.key, "F1");
      continue;
    }
    EXPECT_EQ(e.finger, expected[i].finger) << i;
    EXPECT_NEAR(e.at.pixels.x, expected[i].at.x, 1e-3) << i;
    EXPECT_NEAR(e.at.pixels.y, expected[i].at.y, 1e-3) << i;
  }
}

// None of the parent folders exist, and the game is expected to stop with exit code 2 instead of
// creating them or running without a recording.
TEST(InputRecorder, AFileThatCannotBeMadeIsAClearErrorBeforeTheRun) {
  const test::TempFolder folder;
  test::GameProcess game(folder.path(), {"--headless", "--seconds", "1", "--record",
                                         (folder / "no" / "such" / "dir" / "rec.jsonl").string()});
  EXPECT_EQ(game.ExitCode(), 2);
  EXPECT_NE(game.output().find("cannot record the input to"), std::string::npos) << game.output();
}

// A recording replaces an older script only when it ends: a run killed before then leaves the
// old script whole, its own lines in a file beside it.
TEST(InputRecorder, AnExistingScriptIsReplacedOnlyWhenTheRecordingEnds) {
  const test::TempFolder folder;
  const std::filesystem::path file = folder / "rec.jsonl";
  const std::string old = "{\"t\": 1, \"key\": \"a\"}\n";
  std::ofstream(file) << old;
  engine::Device device;
  device.SetScreenSize(540, 960);
  {
    app::InputRecorder recorder(file, {});
    device.QueueKeyDown("F1");
    recorder.BeforeFrame(device, 0.5f);
    // Read while the recorder is alive and has already written an event.
    EXPECT_EQ(Read(file), old) << "the old script stays while the run records";
    int beside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().filename().string().rfind("rec.jsonl.recording-", 0) == 0) {
        ++beside;
        // The line can be read before the recorder ends, so a run that is killed keeps what it had
        // recorded up to then.
        EXPECT_EQ(Read(entry.path()), "{\"key\":\"F1\",\"t\":0.5}\n");
      }
    EXPECT_EQ(beside, 1);
  }
  // The new line alone: the recording takes the old script's place and is not appended to it.
  EXPECT_EQ(Read(file), "{\"key\":\"F1\",\"t\":0.5}\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1)
      << "nothing left beside it";
}

// --record never writes over the save, the files the store keeps beside it, the content or any
// file that is not an input script: it says what it refused and why, before the save is opened.
// The runs read a copy of the content, which a recording that got through would spoil.
TEST(InputRecorder, APathThatIsNoNewFileNorAScriptIsRefusedAndLeftAsItWas) {
  const test::TempFolder folder;
  const std::filesystem::path save = folder / "save.db", contentCopy = folder / "content";
  // A full copy, because one of the cases below aims --record at a scene inside the content
  // folder.
  std::filesystem::copy(CONTENT_DIR, contentCopy, std::filesystem::copy_options::recursive);
  const test::Environment environment{{"RESTAURANT_CONTENT", contentCopy.string()}};
  {
    // A plain run first, to make a real save and the backup beside it that the cases then point
    // at.
    test::GameProcess game(folder.path(), {"--headless", "--seconds", "1", "--save", save.string()},
                           environment);
    ASSERT_EQ(game.ExitCode(), 0) << game.output();
  }
  const std::filesystem::path backup = folder / "save.db.backup-1";
  ASSERT_TRUE(std::filesystem::exists(backup));
  const std::filesystem::path notes = folder / "notes.txt", scene = folder / "scene.json";
  std::ofstream(notes) << "the player's own notes\n";
  // Lies outside the content folder, so that it is refused as a file the run reads and not for
  // where it is.
  std::filesystem::copy_file(contentCopy / "scenes" / "restaurant.json", scene);
  struct Case {
    std::filesystem::path record;
    std::vector<std::string> options;
    const char* why;
  };
  const std::filesystem::path content = contentCopy / "scenes" / "restaurant.json";
  // The second row spells the save's path with an extra ".", so comparing the path texts would not
  // be enough to recognise it.
  const Case cases[] = {
      {save, {}, "it is the save file"},
      {folder / "." / "save.db", {}, "it is the save file"},
      {backup, {}, "it is one of the save's own files"},
      {folder / "save.db-wal", {}, "it is one of the save's own files"},
      {content, {}, "it lies in the game's content folder"},
      {scene, {"--scene", scene.string()}, "it is a file that this run reads"},
      {notes, {}, "it holds something other than an input script"},
      {folder.path(), {}, "it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.string());
    // A refused path may not exist beforehand, and then it must not exist afterwards either. A
    // directory has no text to read, so just its existence is compared.
    const bool existed = std::filesystem::exists(c.record);
    const std::string before =
        existed && !std::filesystem::is_directory(c.record) ? Read(c.record) : "";
    const std::string saved = Read(save);
    std::vector<std::string> arguments{"--headless", "--seconds",      "1", "--save", save.string(),
                                       "--record",   c.record.string()};
    // The additional options let a case hand its own scene to the run, which is what makes that
    // file one that the run reads.
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    test::GameProcess game(folder.path(), arguments, environment);
    EXPECT_EQ(game.ExitCode(), 2) << game.output();
    EXPECT_NE(game.output().find("--record " + c.record.string() + " is refused: " + c.why),
              std::string::npos)
        << game.output();
    EXPECT_EQ(std::filesystem::exists(c.record), existed);
    if (existed && !std::filesystem::is_directory(c.record)) {
      EXPECT_EQ(Read(c.record), before);
    }
    // The save is compared in each case, whichever path was refused, since the refusal has to come
    // before the run touches it.
    EXPECT_EQ(Read(save), saved);
  }
  // A save that does not exist yet is refused too: the recording would take its place.
  const std::filesystem::path fresh = folder / "fresh.db";
  test::GameProcess game(
      folder.path(),
      {"--headless", "--seconds", "1", "--save", fresh.string(), "--record", fresh.string()},
      environment);
  EXPECT_EQ(game.ExitCode(), 2) << game.output();
  EXPECT_NE(game.output().find("it is the save file"), std::string::npos) << game.output();
  // Neither the save nor the recording may have been started.
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

nlohmann::json LastLineJson(const std::string& output) {
  std::string text = output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // With a single line rfind finds nothing, and npos + 1 wraps to 0, so the whole text is parsed.
  // Log lines before the last are skipped; a last line that is not JSON throws and fails the test.
  return nlohmann::json::parse(text.substr(text.rfind('\n') + 1));
}

// The played script drives the window while the recorder writes down what the device receives, and
// that second script then drives the headless run. Equal state hashes show that nothing which
// matters to the game was lost on the way.
TEST(RecordAndReplay, AWindowSessionReplaysHeadlessToTheSameState) {
  test::Xvfb server;
  if (!server.ok()) GTEST_SKIP() << server.error();
  const test::TempFolder folder;
  const std::string scene = CONTENT_DIR "/scenes/restaurant_demo.json";
  // The session: a chef picked up at its bench and carried about, waiters taken off their
  // station and let go in the dining room, by touch and by mouse.
  const std::filesystem::path played = folder / "played.jsonl";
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
  // Both runs share the scene, seed and length, and have a save of their own, so that the replay
  // does not start from the progress the window run made.
  test::GameProcess window(
      folder.path(),
      {"--scene", scene, "--seed", "7", "--seconds", "6", "--json", "--save",
       (folder / "window.db").string(), "--input", played.string(), "--record", recorded.string()},
      {{"DISPLAY", server.display()}});
  ASSERT_EQ(window.ExitCode(), 0) << window.output();
  const std::string windowHash = LastLineJson(window.standardOutput())["stateHash"];
  // Two runs in which no input arrived could also end in equal states, so the recording has to
  // hold a fair share of the eight played events.
  ASSERT_GE(app::ParseInputScript(Read(recorded), "recorded").events.size(), 6u) << Read(recorded);

  test::GameProcess replay(
      folder.path(), {"--headless", "--json", "--scene", scene, "--seed", "7", "--seconds", "6",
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
  test::GameProcess window(
      folder.path(),
      {"--scene", scene, "--seed", "5", "--seconds", "15", "--json", "--save",
       (folder / "window.db").string(), "--autoplay", "--record", recorded.string()},
      {{"DISPLAY", server.display()}});
  ASSERT_EQ(window.ExitCode(), 0) << window.output();
  const nlohmann::json played = LastLineJson(window.standardOutput());
  // Shows that the robot really acted; a missing count reads as 0 and fails. Without this, two
  // idle runs would agree as well.
  EXPECT_GT(played["autoplay"].value("place", 0), 0) << played.dump();

  // Runs without --autoplay, so the moves can come from the recording alone and not from a second
  // robot making the same choices.
  test::GameProcess replay(
      folder.path(), {"--headless", "--json", "--scene", scene, "--seed", "5", "--seconds", "15",
                      "--save", (folder / "replay.db").string(), "--input", recorded.string()});
  ASSERT_EQ(replay.ExitCode(), 0) << replay.output();
  EXPECT_EQ(LastLineJson(replay.standardOutput())["stateHash"], played["stateHash"]);
}

}  // namespace
