// Input scripts: the parser's good and bad lines, and the player feeding a device frame by frame
// at pixels, UI elements and world objects of the running scene.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/script/input_player.h"
#include "app/script/input_script.h"
#include "core/input/device.h"
#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "core/scene/transform.h"
#include "core/ui/ui.h"

using app::ScriptEvent;
using app::ScriptPosition;
using engine::PointerInput;
using ::testing::HasSubstr;

namespace {

// Seven lines give six events, as the blank one is skipped. The script also holds the cases that
// must be let through: two events at the same time, "finger" written before "t", and positions on
// the screen's very edge, [0, 1920] and [1080, 0].
TEST(InputScript, ReadsEachKindOfLine) {
  const auto script = app::ParseInputScript(
      "{\"t\": 0.5, \"press\": [540, 1400]}\n"
      "\n"
      "{\"t\": 0.5, \"move\": {\"ui\": \"Canvas/Money\"}}\n"
      "{\"t\": 1, \"press\": {\"object\": \"Kitchen/Fry Station\"}, \"finger\": 2}\n"
      "{\"finger\": 2, \"t\": 1.5, \"release\": [0, 1920]}\n"
      "{\"t\": 2, \"release\": [1080, 0]}\n"
      "{\"t\": 4, \"key\": \"F1\"}\n",
      "play.jsonl");
  ASSERT_EQ(script.events.size(), 6u);
  const ScriptEvent& press = script.events[0];
  EXPECT_EQ(press.kind, ScriptEvent::Kind::Press);
  EXPECT_EQ(press.finger, -1) << "the mouse";
  EXPECT_EQ(press.at.pixels, glm::vec2(540, 1400));
  // The line number is the one in the file, not the event's index, so that an error points at the
  // right place.
  EXPECT_EQ(script.events[1].line, 3) << "blank lines count";
  EXPECT_EQ(script.events[1].at.kind, ScriptPosition::Kind::Ui);
  EXPECT_EQ(script.events[1].at.path, "Canvas/Money");
  EXPECT_EQ(script.events[2].at.kind, ScriptPosition::Kind::Object);
  EXPECT_EQ(script.events[2].finger, 2);
  EXPECT_EQ(script.events[3].kind, ScriptEvent::Kind::Release);
  EXPECT_EQ(script.events[5].kind, ScriptEvent::Kind::Key);
  EXPECT_EQ(script.events[5].key, "F1");
  EXPECT_DOUBLE_EQ(script.events[5].t, 4.0);
}

TEST(InputScript, RefusesBadLinesNamingTheFileAndLine) {
  // The message is a part of the expected error, not the whole of it, so the rest of the wording
  // may change freely.
  struct Case {
    const char* text;
    const char* message;
  };
  // The line break at the end lets two copies be joined into a valid two-line script, whose second
  // press is the error.
  const std::string press = "{\"t\": 1, \"press\": [1, 1]}\n";
  // Several cases sit just past a limit that the good script touches: x = 1081 is refused where
  // 1080 passes, and a step back from 2 to 1.5 is refused where equal times pass. The number 1e400
  // is too large for a double and is reported as bad JSON.
  for (const Case& c : {
           Case{"{\"t\": 1, \"press\": [1, 1]", "s.jsonl:1: bad JSON"},
           Case{"[1, 2]", "s.jsonl:1: a line must be one JSON object"},
           Case{"{\"t\": 1e400, \"press\": [1, 1]}", "s.jsonl:1: bad JSON"},
           Case{"{\"press\": [1, 1]}", "s.jsonl:1: missing \"t\""},
           Case{"{\"t\": \"soon\", \"press\": [1, 1]}", "\"t\" must be a number"},
           Case{"{\"t\": -1, \"press\": [1, 1]}", "\"t\" must be a number"},
           Case{"{\"t\": 1, \"tap\": [1, 1]}", "unknown key \"tap\""},
           Case{"{\"t\": 1}", "no action"},
           Case{"{\"t\": 1, \"press\": [1, 1], \"key\": \"a\"}", "one action a line"},
           Case{"{\"t\": 1, \"press\": [1]}", "needs [x, y] in pixels"},
           Case{"{\"t\": 1, \"press\": [\"a\", 1]}", "needs [x, y] in pixels"},
           Case{"{\"t\": 1, \"press\": [1081, 5]}", "outside the 1080 x 1920 screen"},
           Case{"{\"t\": 1, \"press\": [5, -1]}", "outside the 1080 x 1920 screen"},
           Case{"{\"t\": 1, \"press\": {\"thing\": \"A\"}}",
                "{\"object\": PATH} or {\"ui\": PATH}"},
           Case{"{\"t\": 1, \"press\": {\"object\": \"A\", \"ui\": \"B\"}}", "{\"object\": PATH}"},
           Case{"{\"t\": 1, \"press\": {\"ui\": \"\"}}", "needs a path"},
           Case{"{\"t\": 1, \"press\": [1, 1], \"finger\": -1}",
                "\"finger\" must be a whole number"},
           Case{"{\"t\": 1, \"press\": [1, 1], \"finger\": 1.5}",
                "\"finger\" must be a whole number"},
           Case{"{\"t\": 1, \"key\": \"\"}", "\"key\" needs a key's name"},
           Case{"{\"t\": 1, \"key\": \"a\", \"finger\": 1}", "a key has no \"finger\""},
           // Keys the window never names would do nothing.
           Case{"{\"t\": 1, \"key\": \"F99\"}", "unknown key name \"F99\" (known: a to z"},
           Case{"{\"t\": 1, \"key\": \"A\"}", "unknown key name \"A\""},
           Case{"{\"t\": 1, \"key\": \"escape\"}", "unknown key name \"escape\""},
           Case{"{\"t\": 2, \"key\": \"a\"}\n{\"t\": 1.5, \"key\": \"b\"}",
                "s.jsonl:2: \"t\" goes backwards"},
           Case{"{\"t\": 1, \"release\": [1, 1]}", "release of the mouse, which is not down"},
           Case{"{\"t\": 1, \"move\": [1, 1], \"finger\": 3}",
                "move of finger 3, which is not down"},
       }) {
    SCOPED_TRACE(c.text);
    // The error is caught by hand because its text is checked too, which EXPECT_THROW cannot do.
    try {
      app::ParseInputScript(c.text, "s.jsonl");
      // This records a failure without throwing, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const app::InputScriptError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
      // Checked for each case, since many of the messages above leave the file's name out.
      EXPECT_THAT(e.what(), HasSubstr("s.jsonl:"));
    }
  }
  // A second press of a pointer that is down; a mouse that moves while up is hovering.
  EXPECT_THROW(app::ParseInputScript(press + press, "s.jsonl"), app::InputScriptError);
  // A finger has no such hovering: the same move with finger 3 is refused in the table above.
  EXPECT_NO_THROW(app::ParseInputScript("{\"t\": 1, \"move\": [1, 1]}", "s.jsonl"));
  // A file that cannot be opened gives the same error type as a bad line, so a caller has one type
  // to catch.
  EXPECT_THROW(app::LoadInputScript("/no/such/script.jsonl"), app::InputScriptError);
}

// A running scene of a 540 x 960 screen: a camera at z = -10 looking along +z at a crate, and a
// canvas with a button at the bottom.
class InputPlayerTest : public ::testing::Test {
 protected:
  // The device gets its size and is handed to the manager before the scene runs, because the
  // layout and the expected pixels depend on 540 x 960.
  void SetUp() override {
    device.SetScreenSize(540, 960);
    engine::SceneManager::SetDevice(&device);
    auto made = std::make_unique<engine::Scene>("Play");
    made->CreateObject("Camera").AddComponent<engine::Camera>().transform().position({0, 0, -10});
    engine::GameObject& crate = made->CreateObject("Crate");
    crate.transform().position({1, 2, 0});
    engine::GameObject& lid = made->CreateObject("Lid", &crate.transform());
    // The lid is a child with no position of its own, so it stands at the crate's (1, 2, 0). With
    // this centre its collider lies at (1, 2.5, 0), apart from the object's origin, which lets a
    // test tell the two apart.
    lid.AddComponent<engine::BoxCollider>().center = {0, 0.5f, 0};
    engine::GameObject& canvas = made->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& button = made->CreateObject("Button", &canvas.transform());
    auto& rect = button.AddComponent<engine::RectTransform>();
    // On this screen the anchor comes to (0.25 * 540, 0.1 * 960) = (135, 96), counted from the
    // bottom-left.
    rect.anchor = {0.25f, 0.1f};
    scene = &engine::SceneManager::Run(std::move(made));
    // No player exists yet, so this frame does not count towards a script's time.
    scene->Frame(0.1f);  // the canvas lays out at the first frame
  }
  // The scene goes first, while the device it was run with is still set; the fixture's device is
  // destroyed after both calls.
  void TearDown() override {
    engine::SceneManager::Reset();
    engine::SceneManager::SetDevice(nullptr);
  }

  // The device's pointer inputs after the player's step for a frame of dt.
  std::vector<PointerInput> Step(app::InputPlayer& player, float dt) {
    // The player must feed the device before BeginFrame, which turns what was fed into this
    // frame's input. The other way round, each event would be seen one step late.
    player.BeforeFrame(device, dt);
    device.BeginFrame();
    // The list is returned as a copy, so a test can keep it while it takes further steps.
    return device.pointerInputs();
  }

  engine::Device device;
  // Not owned: the manager holds the scene, and the pointer is good until TearDown resets it.
  engine::Scene* scene = nullptr;
};

// Steps of 0.1 bring the player to 0.1, 0.2 and 0.3, so events at 0.25 wait for the third step. As
// a float, 0.1 is slightly more than a tenth, so three steps do not fall short of the events at
// 0.3.
TEST_F(InputPlayerTest, EventsArriveInTheFirstFrameThatReachesTheirTime) {
  app::InputPlayer player(
      app::ParseInputScript("{\"t\": 0.25, \"press\": [270, 480], \"finger\": 1}\n"
                            "{\"t\": 0.25, \"move\": [1080, 1920], \"finger\": 1}\n"
                            "{\"t\": 0.3, \"release\": [0, 0], \"finger\": 1}\n"
                            "{\"t\": 0.3, \"key\": \"F1\"}\n",
                            "s.jsonl"));
  EXPECT_TRUE(Step(player, 0.1f).empty());
  EXPECT_TRUE(Step(player, 0.1f).empty());
  const auto third = Step(player, 0.1f);  // reaches 0.3: all of them, in file order
  // The press, move and release all arrive although they share a frame; the key is no pointer
  // input and is checked on the device below.
  ASSERT_EQ(third.size(), 3u);
  EXPECT_EQ(third[0].kind, PointerInput::Kind::Press);
  EXPECT_EQ(third[0].pointerId, 1);
  // x is 270 * 540 / 1080 = 135. y is 480 * 960 / 1920 = 240 from the top, which is 960 - 240 =
  // 720 from the bottom.
  EXPECT_EQ(third[0].position, glm::vec2(135, 720)) << "scaled to 540 x 960 and flipped";
  EXPECT_EQ(third[1].position, glm::vec2(540, 0));
  EXPECT_EQ(third[2].kind, PointerInput::Kind::Release);
  EXPECT_EQ(third[2].position, glm::vec2(0, 960));
  EXPECT_TRUE(device.GetKeyDown("F1"));
  EXPECT_TRUE(player.finished());
}

// A path is looked up when its event is due, not when the script is parsed, so the third line does
// no harm until the second step.
TEST_F(InputPlayerTest, TargetsAreFoundInTheRunningScene) {
  app::InputPlayer player(
      app::ParseInputScript("{\"t\": 0, \"press\": {\"ui\": \"Canvas/Button\"}}\n"
                            "{\"t\": 0, \"release\": {\"object\": \"Crate/Lid\"}}\n"
                            "{\"t\": 1, \"press\": {\"object\": \"Crate/Nothing\"}}\n",
                            "s.jsonl"));
  const auto inputs = Step(player, 0.1f);
  // The release is at another place than the press, so the player moves the pointer there first.
  ASSERT_EQ(inputs.size(), 3u) << "a press, the move to the lid, the release";
  EXPECT_EQ(inputs[0].pointerId, engine::kMousePointer);
  EXPECT_EQ(inputs[0].position, glm::vec2(135, 96)) << "the button's centre";
  const engine::Camera& camera = *scene->Find("Camera")->GetComponent<engine::Camera>();
  EXPECT_EQ(inputs[2].kind, PointerInput::Kind::Release);
  // The expected point comes from the scene's own camera, so the test holds no numbers that depend
  // on its lens. The conversion to vec2 drops the depth.
  EXPECT_EQ(inputs[2].position, glm::vec2(camera.WorldToScreenPoint({1, 2.5f, 0})))
      << "the lid's collider centre";
  try {
    // This takes the player to 1.1, past the third event's time. Crate exists but has no child of
    // that name, so the whole path must match.
    Step(player, 1.0f);
    ADD_FAILURE() << "no error for a target that names nothing";
  } catch (const app::InputScriptError& e) {
    // The error comes while playing, yet it still names the script's file and line, along with the
    // path and the scene that was searched.
    EXPECT_THAT(
        e.what(),
        HasSubstr(
            "input script s.jsonl:3: no active object \"Crate/Nothing\" in the scene \"Play\""));
  }
}

}  // namespace
