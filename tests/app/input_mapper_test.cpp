// SDL events as the engine's input sees them: positions from the bottom-left in drawable
// pixels, the mouse as a finger, touches with small ids, keys by name.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/window/input_mapper.h"
#include "core/ui/input.h"

namespace {

using engine::Input;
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
  void SetUp() override {
    Input::Reset();
    // A high-density screen: two drawable pixels per window unit.
    mapper.SetSizes({540, 960}, {1080, 1920});
  }
  void TearDown() override { Input::Reset(); }
  app::window::InputMapper mapper;
};

TEST_F(InputMapperTest, ThePrimaryMouseButtonIsButtonZeroAndAFinger) {
  mapper.Handle(MouseButton(true, 10, 0));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(21, 1919));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].fingerId, 0);
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);

  mapper.Handle(MouseMotion(100, 480));
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(Input::touches()[0].position, glm::vec2(201, 959));
  EXPECT_TRUE(Input::GetMouseButton(0));

  mapper.Handle(MouseButton(false, 100, 480));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);

  // The right button is button 1 and no finger.
  mapper.Handle(MouseButton(true, 5, 5, SDL_BUTTON_RIGHT));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputMapperTest, TouchesGetTheLowestFreeFingerAndTheirPhases) {
  mapper.Handle(Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f));
  mapper.Handle(Finger(SDL_FINGERDOWN, 7002, 0.5f, 0.5f));
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::touches()[0].fingerId, 0);
  EXPECT_EQ(Input::touches()[0].position, glm::vec2(270, 1440));
  EXPECT_EQ(Input::touches()[1].fingerId, 1);

  mapper.Handle(Finger(SDL_FINGERUP, 7001, 0.25f, 0.25f));
  mapper.Handle(Finger(SDL_FINGERMOTION, 7002, 0.5f, 0.75f));
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(Input::touches()[1].phase, TouchPhase::Moved);
  EXPECT_EQ(Input::touches()[1].position, glm::vec2(540, 480));

  mapper.Handle(Finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f));
  Input::BeginFrame();
  const auto& touches = Input::touches();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].fingerId, 1);
  EXPECT_EQ(touches[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(touches[1].fingerId, 0);  // the freed id comes back
  EXPECT_EQ(touches[1].phase, TouchPhase::Began);

  // A finger that never went down through us (its press went elsewhere) is ignored.
  mapper.Handle(Finger(SDL_FINGERMOTION, 9999, 0.5f, 0.5f));
  mapper.Handle(Finger(SDL_FINGERUP, 9999, 0.5f, 0.5f));
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputMapperTest, PressesTakenByTheOverlayNeverReachTheGame) {
  mapper.Handle(MouseButton(true, 10, 10), /*pointerFree=*/false);
  mapper.Handle(MouseButton(false, 10, 10), /*pointerFree=*/true);
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);

  // A mouse event that SDL made from a touch is left out: the touch comes as a finger.
  SDL_Event synthetic = MouseButton(true, 10, 10);
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  mapper.Handle(synthetic);
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputMapperTest, KeysByNameAndF1OpensTheOverlay) {
  mapper.Handle(Key(SDLK_a));
  mapper.Handle(Key(SDLK_ESCAPE));
  mapper.Handle(Key(SDLK_F1));
  mapper.Handle(Key(SDLK_CAPSLOCK));  // not one the game reads
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown("a"));
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  EXPECT_TRUE(Input::GetKeyDown("F1"));
  EXPECT_TRUE(mapper.TakeOverlayToggle());
  EXPECT_FALSE(mapper.TakeOverlayToggle());
}

TEST_F(InputMapperTest, LosingFocusEndsWhatIsHeld) {
  mapper.Handle(MouseButton(true, 10, 10));
  mapper.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  Input::BeginFrame();
  mapper.CancelAll();
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::touches()[1].phase, TouchPhase::Canceled);
}

}  // namespace
