// The device: what the window feeds becomes the frame's input at the frame's start.
#include <gtest/gtest.h>

#include "core/input/device.h"

namespace {

using engine::Device;
using engine::PointerInput;
using engine::TouchPhase;
using Kind = PointerInput::Kind;

TEST(Device, DownHeldUpAndTouchPhasesPerFrame) {
  Device input;
  input.QueueMouseButton(0, true);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  input.BeginFrame();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  input.QueueMouseButton(0, false);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));

  input.QueueTouch({3, {1, 2}, TouchPhase::Began});
  input.QueueKeyDown("F1");
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetKeyDown("F1"));
  input.BeginFrame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
  EXPECT_FALSE(input.GetKeyDown("F1"));
  input.QueueTouch({3, {5, 5}, TouchPhase::Moved});
  input.BeginFrame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(input.touches()[0].position, glm::vec2(5, 5));
  input.QueueTouch({3, {5, 5}, TouchPhase::Ended});
  input.BeginFrame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

// The snapshot of touches merges what one frame brought; the pointer inputs keep every step in
// order, so that a tap or a lift and a new press of one finger inside a frame are not lost.
TEST(Device, PointerInputsKeepTheOrderOfOneFrame) {
  Device input;
  input.QueueMousePosition({10, 10});  // no button held: a hover, no pointer
  input.QueueMouseButton(0, true);
  input.QueueMousePosition({20, 10});
  input.QueueMousePosition({30, 10});  // moves in a row are one
  input.QueueTouch({0, {100, 100}, TouchPhase::Began});
  input.QueueTouch({0, {100, 100}, TouchPhase::Ended});
  input.QueueTouch({0, {200, 200}, TouchPhase::Began});
  input.QueueTouch({-2, {5, 5}, TouchPhase::Began});  // not a finger id: left out
  input.QueueMouseButton(0, false);
  input.BeginFrame();
  const std::vector<PointerInput> expected = {{engine::kMousePointer, Kind::Press, {10, 10}},
                                              {engine::kMousePointer, Kind::Move, {30, 10}},
                                              {0, Kind::Press, {100, 100}},
                                              {0, Kind::Release, {100, 100}},
                                              {0, Kind::Press, {200, 200}},
                                              {engine::kMousePointer, Kind::Release, {30, 10}}};
  ASSERT_EQ(input.pointerInputs().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(input.pointerInputs()[i].pointerId, expected[i].pointerId);
    EXPECT_EQ(input.pointerInputs()[i].kind, expected[i].kind);
    EXPECT_EQ(input.pointerInputs()[i].position, expected[i].position);
  }
  input.BeginFrame();
  EXPECT_TRUE(input.pointerInputs().empty()) << "each frame brings its own";

  input.SetScreenSize(540, 960);
  input.Reset();
  EXPECT_EQ(input.screenWidth(), 540) << "a reset forgets input, not the screen";
}

}  // namespace
