/*
 * Runs tweens inside a real scene, one fixed frame at a time, and checks the values they write and
 * when they call back. The counter component records each value a tween sets, so a test can look
 * at single steps as well as the end result. Tweens advance only while the scene runs frames, so
 * the tests start one, run frames, then read the counter, the transform or the tween system's
 * active count. Later tests cover destroyed targets, killed tweens, and tweens started from a
 * callback.
 */
#include "core/tween/tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/scene/scene.h"
#include "core/scene/transform.h"

using engine::Ease;
using engine::GameObject;
using engine::Scene;
using engine::Tween;
using engine::Tweens;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A wallet-like component whose value a tween counts; it starts a count from its Update when
// asked, as game code does.
class Counter : public engine::Behaviour {
 public:
  float value = 0.0f;
  std::vector<float> writes;
  int completions = 0;
  double completedAt = -1.0;
  bool startInUpdate = false;
  float end = 0.0f;
  float duration = 0.0f;

  // Only the tween's setter appends to writes. A test that assigns value directly therefore moves
  // the start point without adding an entry.
  Tween Count(float to, float seconds) {
    return Tweens::Float(
               *this, [this] { return value; },
               [this](float v) {
                 value = v;
                 writes.push_back(v);
               },
               to, seconds)
        .OnComplete([this] {
          ++completions;
          completedAt = scene().time();
        });
  }

 protected:
  // The flag is cleared before the count starts, so one request gives one tween and not a new one
  // in every frame.
  void Update() override {
    if (!startInUpdate) return;
    startInUpdate = false;
    Count(end, duration);
  }
};

// The scene must stay the first member, because the two references are initialised from it in
// declaration order. The constructor already runs one frame, so tests begin with the counter
// started.
struct Fixture {
  Scene scene;
  GameObject& object = scene.CreateObject("mover");
  Counter& counter = object.AddComponent<Counter>();
  Fixture() {
    scene.Start();
    scene.Frame(kStep);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kStep);
  }
  // Stops at the first frame whose time reaches the target, so it can run up to one frame longer
  // than asked.
  void RunFor(double seconds) {
    const double until = scene.time() + seconds;
    while (scene.time() < until) scene.Frame(kStep);
  }
};

TEST(Tween, FloatCountsFromItsStartToExactlyItsEndAndCallsBackOnce) {
  Fixture f;
  f.counter.value = 100.0f;
  f.counter.startInUpdate = true;
  f.counter.end = 140.0f;
  f.counter.duration = 1.25f;
  // The counter's Update starts the tween and the tween phase of that same frame steps it with no
  // time elapsed, hence a first write of exactly 100.
  f.Frames(1);
  const double started = f.scene.time();
  ASSERT_EQ(f.counter.writes.size(), 1u) << "first step in the tween phase of the starting frame";
  EXPECT_EQ(f.counter.writes[0], 100.0f);

  // 37 frames are about 0.617 s, a progress of 0.493. Ease-out turns that into 0.743, so the value
  // is near 129.7, where a straight count would be at 119.7.
  f.Frames(37);
  const float progress = static_cast<float>((f.scene.time() - started) / 1.25);
  EXPECT_NEAR(f.counter.value, 100.0f + 40.0f * engine::Evaluate(Ease::OutQuad, progress), 1e-3f);
  EXPECT_GT(f.counter.value, 100.0f + 40.0f * progress)
      << "ease-out runs ahead of a straight count";
  f.RunFor(1.0);
  EXPECT_EQ(f.counter.value, 140.0f);
  EXPECT_EQ(f.counter.completions, 1);
  // Completion belongs to the first step at or past 1.25 s, so it may come up to one frame late
  // but not early; the small tolerance absorbs rounding in the summed frame times.
  EXPECT_GE(f.counter.completedAt - started, 1.25 - 1e-6);
  EXPECT_LT(f.counter.completedAt - started, 1.25 + kStep);
  for (std::size_t i = 1; i < f.counter.writes.size(); ++i)
    EXPECT_GE(f.counter.writes[i], f.counter.writes[i - 1]);
  const std::size_t writes = f.counter.writes.size();
  f.Frames(10);
  EXPECT_EQ(f.counter.writes.size(), writes) << "a finished tween stops";
  EXPECT_EQ(f.scene.System<engine::TweenSystem>().activeCount(), 0u);
}

TEST(Tween, StartsFromTheValueItFindsAtItsFirstStep) {
  Fixture f;
  f.counter.value = 5.0f;
  Tween t = f.counter.Count(10.0f, 0.5f);  // between frames: first step in the next frame
  // Changed after the tween was made but before its first step, so the start must be read at that
  // step and not in Count.
  f.counter.value = 7.0f;
  EXPECT_TRUE(t.IsActive());
  f.Frames(1);
  ASSERT_FALSE(f.counter.writes.empty());
  // One frame of 0.5 s is a progress of 1/30, eased to about 0.066: 7 + 3 * 0.066 is roughly 7.2.
  // A start of 5 would give about 5.3 and fail.
  EXPECT_GT(f.counter.writes[0], 7.0f);
  EXPECT_LT(f.counter.writes[0], 7.5f);
  f.RunFor(0.5);
  EXPECT_EQ(f.counter.value, 10.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST(Tween, MoveRotateAndJumpEndExactlyOnTheirTargets) {
  Fixture f;
  engine::Transform& t = f.object.transform();
  t.position({0, 0, 0});
  t.eulerAngles({0, 350, 0});
  int done = 0;
  Tweens::Move(t, {4, 0, 2}, 0.5f).OnComplete([&] { ++done; });
  Tweens::Rotate(t, {0, 10, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  f.Frames(15);  // a quarter of a second: half the time
  EXPECT_NEAR(t.position().x, 3.0f, 1e-3f) << "ease-out: three quarters of the way";
  // The shortest way from 350 to 10 degrees passes 0, not 180.
  const float yaw = t.eulerAngles().y;
  // Half of the 20 degree turn lands on 0, where rounding may give a yaw just above 0 or just
  // below 360, so both sides are accepted.
  EXPECT_TRUE(yaw < 2.0f || yaw > 358.0f) << yaw;
  f.RunFor(0.3);
  // Compared without tolerance: the final step has to land on the target itself, not on an
  // interpolated value close to it.
  EXPECT_EQ(t.position(), glm::vec3(4, 0, 2));
  EXPECT_EQ(t.rotation(), engine::EulerToQuat({0, 10, 0}));
  EXPECT_EQ(done, 2);

  // Two hops of height 1 over one second: at the top after a quarter, on the line at half.
  done = 0;
  // Starts where the move ended, at x 4. With linear easing x gains 1 per quarter second, so it is
  // 5 at the first top and 6 between the hops.
  Tweens::Jump(t, {8, 0, 2}, 1.0f, 2, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  f.Frames(15);
  EXPECT_NEAR(t.position().y, 1.0f, 1e-3f);
  EXPECT_NEAR(t.position().x, 5.0f, 1e-3f);
  f.Frames(15);
  EXPECT_NEAR(t.position().y, 0.0f, 1e-3f);
  EXPECT_NEAR(t.position().x, 6.0f, 1e-3f);
  f.RunFor(0.6);
  EXPECT_EQ(t.position(), glm::vec3(8, 0, 2));
  EXPECT_EQ(done, 1);
}

TEST(Tween, StopsWithoutCallingBackWhenItsObjectIsDestroyed) {
  Fixture f;
  GameObject& gem = f.scene.CreateObject("gem");
  Counter& gemCounter = gem.AddComponent<Counter>();
  int moved = 0;
  Tween move = Tweens::Move(gem.transform(), {0, 5, 0}, 0.3f).OnComplete([&] { ++moved; });
  gemCounter.Count(50.0f, 0.3f);  // its setter writes into the component
  // Three frames are 0.05 s of 0.3 s, so both tweens are still under way when the gem is
  // destroyed.
  f.Frames(3);
  f.scene.Destroy(gem);
  f.RunFor(0.5);
  EXPECT_EQ(moved, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(f.scene.System<engine::TweenSystem>().activeCount(), 0u);

  // Destroyed during a frame (by a callback, as a gem that lands is): the destruction waits
  // for the end of the frame, and the tween does not step into the freed object afterwards.
  GameObject& coin = f.scene.CreateObject("coin");
  Counter& coinCounter = coin.AddComponent<Counter>();
  // This tween belongs to the surviving object; its callback destroys the coin while the coin's
  // one second count is still running.
  Tweens::Move(f.object.transform(), {1, 1, 1}, 0.1f).OnComplete([&] { f.scene.Destroy(coin); });
  coinCounter.Count(9.0f, 1.0f);
  f.RunFor(0.5);
  EXPECT_EQ(f.scene.Find("coin"), nullptr);
  // Only half a second has passed, so the coin's count can't have ended by itself; zero active
  // tweens means it was dropped with its object.
  EXPECT_EQ(f.scene.System<engine::TweenSystem>().activeCount(), 0u);
}

TEST(Tween, KillStopsWithoutCallbackAndACallbackMayStartTheNextTween) {
  Fixture f;
  Tween killed = f.counter.Count(10.0f, 0.2f);
  f.Frames(2);
  killed.Kill();
  // Well past the 0.2 s the killed tween would have needed, so a late callback would show up here.
  f.RunFor(0.5);
  EXPECT_EQ(f.counter.completions, 0);
  EXPECT_LT(f.counter.value, 10.0f);

  int second = 0;
  std::size_t writesAtChain = 0;
  Tweens::Move(f.object.transform(), {1, 0, 0}, 0.1f).OnComplete([&] {
    writesAtChain = f.counter.writes.size();
    // With a duration of zero, the first step goes straight to 20 and completes, which is why
    // exactly one write is expected below.
    f.counter.Count(20.0f, 0.0f).OnComplete([&] { ++second; });
  });
  f.RunFor(0.1);
  EXPECT_EQ(second, 1) << "a tween started in the tween phase takes its first step there";
  EXPECT_EQ(f.counter.value, 20.0f);
  EXPECT_EQ(f.counter.writes.size(), writesAtChain + 1);
}

TEST(Tween, EasingCurves) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // InOutQuad is checked on both halves: 2 * 0.25^2 = 0.125 on the way in and 1 - 2 * 0.25^2 =
  // 0.875 on the way out.
  for (const Case& c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                        Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::InOutQuad, 0.25f, 0.125f},
                        Case{Ease::InOutQuad, 0.75f, 0.875f}, Case{Ease::OutQuad, 1.0f, 1.0f},
                        Case{Ease::OutQuad, 0.0f, 0.0f}})
    EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, c.t), c.expected) << static_cast<int>(c.ease);
}

}  // namespace
