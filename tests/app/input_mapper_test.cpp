// SDL events as the engine's device sees them: positions from the bottom-left in drawable
// pixels, the primary mouse button as a pointer, touches with small ids, keys by name.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>

#include "app/script/key_names.h"
#include "app/ui_element.h"
#include "app/window/input_mapper.h"
#include "core/input/device.h"
#include "core/scene/scene.h"
#include "core/ui/pointer_system.h"
#include "core/ui/ui.h"

namespace {

using engine::PointerInput;
using engine::TouchPhase;

SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

class InputMapperTest : public ::testing::Test {
 protected:
  // A high-density screen: two drawable pixels per window unit.
  void SetUp() override { mapper.SetSizes({540, 960}, {1080, 1920}); }
  engine::Device input;
  app::window::InputMapper mapper{input};
};

TEST_F(InputMapperTest, ThePrimaryMouseButtonIsButtonZeroAndAPointer) {
  mapper.Handle(MouseButton(true, 10, 0));
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(21, 1919));
  ASSERT_EQ(input.pointerInputs().size(), 1u);
  EXPECT_EQ(input.pointerInputs()[0].pointerId, engine::kMousePointer);
  EXPECT_EQ(input.pointerInputs()[0].kind, PointerInput::Kind::Press);
  EXPECT_EQ(input.touchCount(), 0) << "the mouse is no touch";

  mapper.Handle(MouseMotion(100, 480));
  input.BeginFrame();
  ASSERT_EQ(input.pointerInputs().size(), 1u);
  EXPECT_EQ(input.pointerInputs()[0].kind, PointerInput::Kind::Move);
  EXPECT_EQ(input.pointerInputs()[0].position, glm::vec2(201, 959));
  EXPECT_TRUE(input.GetMouseButton(0));

  mapper.Handle(MouseButton(false, 100, 480));
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  ASSERT_FALSE(input.pointerInputs().empty());
  EXPECT_EQ(input.pointerInputs().back().kind, PointerInput::Kind::Release);

  // The right button is button 1 and no pointer; a move without the primary button moves none.
  mapper.Handle(MouseButton(true, 5, 5, SDL_BUTTON_RIGHT));
  mapper.Handle(MouseMotion(50, 50));
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_TRUE(input.pointerInputs().empty());
  EXPECT_EQ(input.mousePosition(), glm::vec2(101, 1819));
}

TEST_F(InputMapperTest, TouchesGetTheLowestFreeFingerAndTheirPhases) {
  mapper.Handle(Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f));
  mapper.Handle(Finger(SDL_FINGERDOWN, 7002, 0.5f, 0.5f));
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touches()[0].fingerId, 0);
  EXPECT_EQ(input.touches()[0].position, glm::vec2(270, 1440));
  EXPECT_EQ(input.touches()[1].fingerId, 1);

  mapper.Handle(Finger(SDL_FINGERUP, 7001, 0.25f, 0.25f));
  mapper.Handle(Finger(SDL_FINGERMOTION, 7002, 0.5f, 0.75f));
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(input.touches()[1].phase, TouchPhase::Moved);
  EXPECT_EQ(input.touches()[1].position, glm::vec2(540, 480));

  mapper.Handle(Finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f));
  input.BeginFrame();
  const auto& touches = input.touches();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].fingerId, 1);
  EXPECT_EQ(touches[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(touches[1].fingerId, 0);  // the freed id comes back
  EXPECT_EQ(touches[1].phase, TouchPhase::Began);

  // A finger that never went down through us (its press went elsewhere) is ignored.
  mapper.Handle(Finger(SDL_FINGERMOTION, 9999, 0.5f, 0.5f));
  mapper.Handle(Finger(SDL_FINGERUP, 9999, 0.5f, 0.5f));
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 2);
}

TEST_F(InputMapperTest, PressesTakenByTheOverlayNeverReachTheGame) {
  mapper.Handle(MouseButton(true, 10, 10), /*pointerFree=*/false);
  mapper.Handle(MouseButton(false, 10, 10), /*pointerFree=*/true);
  input.BeginFrame();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.pointerInputs().empty());

  // A mouse event that SDL made from a touch is left out: the touch comes as a finger.
  SDL_Event synthetic = MouseButton(true, 10, 10);
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  mapper.Handle(synthetic);
  input.BeginFrame();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
}

TEST_F(InputMapperTest, KeysByName) {
  mapper.Handle(Key(SDLK_a));
  mapper.Handle(Key(SDLK_ESCAPE));
  mapper.Handle(Key(SDLK_F1));
  mapper.Handle(Key(SDLK_CAPSLOCK));  // not one the game reads
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown("a"));
  EXPECT_TRUE(input.GetKeyDown("Escape"));
  EXPECT_TRUE(input.GetKeyDown("F1"));  // the window opens its overlay on the frame's F1
}

// An input script may press exactly the keys the window can name, so that what a recording
// holds plays back and a name the game never sees is refused.
TEST(KeyNames, TheWindowsKeysAreTheScriptsKeys) {
  std::set<std::string> named;
  for (int code = 0; code < 128; ++code)
    if (const char* name = app::window::EngineKeyName(code); *name) named.insert(name);
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
    if (const char* name = app::window::EngineKeyName(SDL_SCANCODE_TO_KEYCODE(scancode)); *name)
      named.insert(name);
  EXPECT_EQ(named.size(), 26u + 10u + 12u + 9u);
  for (const std::string& name : named) EXPECT_TRUE(app::IsKeyName(name)) << name;
  for (const char* other : {"F13", "F0", "A", "escape", "Shift", ""})
    EXPECT_FALSE(app::IsKeyName(other)) << other;
}

TEST_F(InputMapperTest, LosingFocusEndsWhatIsHeld) {
  mapper.Handle(MouseButton(true, 10, 10));
  mapper.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  input.BeginFrame();
  mapper.CancelAll();
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Canceled);
  // Both pointers end as cancels, not releases: nothing takes them for a click.
  ASSERT_EQ(input.pointerInputs().size(), 2u);
  for (const PointerInput& p : input.pointerInputs()) EXPECT_EQ(p.kind, PointerInput::Kind::Cancel);
}

// The whole way from SDL to the game: a click of the mouse and a tap each press a button once,
// and the mouse and a finger down together are two pointers.
TEST_F(InputMapperTest, MouseClicksAndTapsReachTheScenesButtonsThroughItsDevice) {
  engine::Scene scene;
  scene.UseDevice(&input);
  auto& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& element =
      test::UiElement(scene, "Buy", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {400, 200});
  element.AddComponent<engine::Image>();
  int clicks = 0;
  element.AddComponent<engine::Button>().AddListener([&] { ++clicks; });
  scene.Start();
  const auto frame = [&] { scene.Frame(1.0f / 60.0f); };

  mapper.Handle(MouseMotion(270, 480));  // the screen's centre, in window units
  mapper.Handle(MouseButton(true, 270, 480));
  frame();
  mapper.Handle(MouseButton(false, 270, 480));
  frame();
  EXPECT_EQ(clicks, 1);

  mapper.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  mapper.Handle(MouseButton(true, 270, 480));
  frame();
  EXPECT_EQ(scene.System<engine::PointerSystem>().pointers().size(), 2u);
  mapper.Handle(Finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
  mapper.CancelAll();  // the window lost focus with the mouse button down
  frame();
  EXPECT_EQ(clicks, 2) << "the tap; the cancelled press is no click";
}

}  // namespace
