/*
 * Steps a scene by fixed frames of 1/60 s and records the frame numbers on which delayed calls and
 * coroutine waits come due. Fixture starts the scene with one Caller in it, and each test then
 * hides or destroys the object or component to see which pending work survives. Delayed calls
 * outlive hiding; routines do not.
 */
#include <gtest/gtest.h>

#include "core/scene/scene.h"

using engine::GameObject;
using engine::Scene;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class Caller : public engine::Behaviour {
 public:
  std::vector<std::int64_t> callFrames;
  std::vector<std::int64_t> resumeFrames;
  void Ping() { callFrames.push_back(scene().frameCount()); }
  engine::Routine WaitTwice() {
    co_await engine::WaitForSeconds{0.01f};
    resumeFrames.push_back(scene().frameCount());
    co_await engine::NextFrame{};
    resumeFrames.push_back(scene().frameCount());
    co_await engine::WaitForSeconds{1.0f};
    ++lateResumes();
  }
  // Static, so that the count can still be read after the component has been destroyed.
  static int& lateResumes() {
    static int count = 0;
    return count;
  }
};

struct Fixture {
  Scene scene;
  // Members are built in the order they are declared, so scene must stay before object, and object
  // before caller.
  GameObject& object = scene.CreateObject("caller");
  Caller& caller = object.AddComponent<Caller>();
  Fixture() { scene.Start(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kStep);
  }
};

TEST(DelayedCalls, LaterRequestDoesNotCancelAnEarlierOne) {
  Fixture f;
  f.Frames(1);
  f.caller.Invoke(&Caller::Ping, 0.05f);  // at t = 1/60, due at 0.0667: frame 4
  f.caller.Invoke(&Caller::Ping, 0.0f);   // due at once: next frame
  f.Frames(5);
  EXPECT_EQ(f.caller.callFrames, (std::vector<std::int64_t>{2, 4}));
}

TEST(DelayedCalls, RunsAfterItsObjectWasHiddenButNeverAfterItWasDestroyed) {
  Fixture f;
  // Asked for at time 0, so it is due at 0.02 s: frame 1 ends at 0.0167 s, frame 2 at 0.0333 s.
  f.caller.Invoke(&Caller::Ping, 0.02f);
  f.object.SetActive(false);
  f.Frames(3);
  EXPECT_EQ(f.caller.callFrames.size(), 1u);

  Fixture g;
  g.caller.Invoke(&Caller::Ping, 0.02f);
  g.scene.Destroy(g.object);
  g.Frames(3);  // would touch freed memory under the sanitizer if it ran
  SUCCEED();
}

TEST(Routines, WaitResumesOnTheRightFrameAndEndsWithItsComponent) {
  Fixture f;
  f.Frames(1);  // frame 1, t = 1/60
  f.caller.StartRoutine(f.caller.WaitTwice());
  f.Frames(3);
  // 0.01 s after frame 1 is reached by frame 2; the next frame is 3.
  EXPECT_EQ(f.caller.resumeFrames, (std::vector<std::int64_t>{2, 3}));
  Caller::lateResumes() = 0;
  f.scene.Destroy(f.caller);
  // 120 frames are 2 s, well past the last wait of 1 s, so a routine that was still alive would
  // have raised the count.
  f.Frames(120);
  EXPECT_EQ(Caller::lateResumes(), 0) << "a routine ends with its component";
}

TEST(Routines, StopWhenTheirObjectIsDeactivated) {
  Fixture f;
  f.caller.StartRoutine(f.caller.WaitTwice());
  f.object.SetActive(false);
  f.Frames(3);
  // Showing the object again does not bring the routine back; it would have to be started anew.
  f.object.SetActive(true);
  f.Frames(3);
  EXPECT_TRUE(f.caller.resumeFrames.empty());
}

TEST(Time, FrameTimeAndGameTime) {
  Fixture f;
  f.Frames(60);
  EXPECT_EQ(f.scene.frameCount(), 60);
  EXPECT_FLOAT_EQ(f.scene.deltaTime(), kStep);
  EXPECT_NEAR(f.scene.time(), 1.0, 1e-5);
}

}  // namespace
