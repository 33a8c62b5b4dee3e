// The window's frames in this process, on a private X server: a picture that does not change
// is drawn once, a moving one every frame, and the run's frame times add up.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/window/frame_times.h"
#include "app/window/window_runner.h"
#include "core/scene/animator.h"
#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/render_shape.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "core/scene/transform.h"
#include "xvfb.h"

namespace engine {
// The declaration is enough here, as the beforeFrame callback only takes a Device by reference and
// never uses it.
class Device;
}

namespace {

// A camera over a floor and one figure, which walks (the test moves it; its legs swing) or
// stands with its walk flag set.
std::unique_ptr<engine::Scene> Figure() {
  auto scene = std::make_unique<engine::Scene>("Figure");
  auto& camera = scene->CreateObject("Main Camera");
  camera.tag("MainCamera");
  camera.AddComponent<engine::Camera>();
  camera.transform().position({0.0f, 6.0f, -6.0f});
  // The direction depends on where the camera is, so the position is set first. From (0, 6, -6) it
  // looks down at the origin at 45 degrees.
  camera.transform().LookAt({0.0f, 0.0f, 0.0f});
  auto& floor = scene->CreateObject("Floor");
  auto& slab = floor.AddComponent<engine::RenderShape>();
  slab.size = {10.0f, 0.2f, 10.0f};
  auto& figure = scene->CreateObject("Figure");
  auto& animator = figure.AddComponent<engine::Animator>();
  // Set in both runs, so the standing one shows that the flag without movement does not cause new
  // drawing.
  animator.SetBool("Walk", true);
  auto& body = figure.AddComponent<engine::RenderShape>();
  body.shape = engine::RenderShape::Shape::Capsule;
  body.size = {0.5f, 1.2f, 0.5f};
  // Half the capsule's height of 1.2, which puts its lower end at the object's own position.
  body.offset = {0.0f, 0.6f, 0.0f};
  return scene;
}

// The parameter says whether the figure walks. Both runs share one X server, started once for the
// suite, while each builds its own scene and window.
class WindowFrames : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() { server_ = new test::Xvfb(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    // Without a server the test body is skipped, but TearDown still runs.
    if (!server_->ok()) GTEST_SKIP() << server_->error();
    setenv("DISPLAY", server_->display().c_str(), 1);
  }
  // Drops the scene the test handed to the manager, so that the next run starts without one.
  void TearDown() override { engine::SceneManager::Reset(); }
  static test::Xvfb* server_;
};
test::Xvfb* WindowFrames::server_ = nullptr;

TEST_P(WindowFrames, AStillPictureIsDrawnOnceAMovingOneEveryFrame) {
  const bool walking = GetParam();
  engine::SceneManager::Run(Figure());
  app::window::FrameTimeSummary frames;
  app::WindowSettings settings;
  settings.seconds = 1.0;
  settings.fixedStep = true;  // 60 game frames, however long each takes
  // RunWindowed writes its figures through this pointer, so the summary has to outlive the call.
  settings.frameTimes = &frames;
  if (walking)
    settings.beforeFrame = [](engine::Device&, float dt) {
      engine::Transform& t = engine::SceneManager::active()->Find("Figure")->transform();
      // At 60 steps a second this is 0.025 units a frame, 1.5 in the whole run, away from the
      // camera and still over the floor, which ends at z = 5.
      t.position(t.position() + glm::vec3(0.0f, 0.0f, 1.5f * dt));
    };
  ASSERT_EQ(app::RunWindowed(settings), 0);

  // Each game frame is counted as either drawn or skipped, so the sum is 60 for both runs and only
  // the split differs.
  const std::int64_t gameFrames = frames.framesDrawn + frames.framesSkipped;
  EXPECT_EQ(gameFrames, 60);
  if (walking) {
    EXPECT_EQ(frames.framesDrawn, 60) << "every frame of a walk shows something new";
    EXPECT_GT(frames.medianMs, 0.0);
    EXPECT_LE(frames.medianMs, frames.p99Ms);
    EXPECT_LE(frames.p99Ms, frames.longestMs);
  } else {
    EXPECT_LE(frames.framesDrawn, 2)
        << "the first frame, and at most one for the window's exposure";
  }
  EXPECT_GT(frames.framesPerSecond, 0.0);
  EXPECT_GT(frames.firstFrameMs, 0.0);
}

// Bool() gives false and then true; the function turns them into readable test name endings.
INSTANTIATE_TEST_SUITE_P(StandingAndWalking, WindowFrames, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Walking" : "Standing";
                         });

TEST(FrameTimes, SumsUpTheMedianThe99thPercentileAndTheLongestAfterTheStartsFrame) {
  app::window::FrameTimes times;
  // The second value is what comes back as firstFrameMs. The 400 must not turn up in the longest
  // time, which stays at 100.
  times.Drawn(400.0, 150.0);                      // the start's frame: apart from the rest
  for (int i = 1; i <= 100; ++i) times.Drawn(i);  // 1 .. 100 ms, one frame each
  times.Skipped();
  // The rate counts drawn frames only, the first included: 101 / 2.02 = 50. With the skipped one
  // it would be about 50.5.
  const app::window::FrameTimeSummary s = times.Summary(2.02);
  EXPECT_EQ(s.framesDrawn, 101);
  EXPECT_DOUBLE_EQ(s.firstFrameMs, 150.0);
  EXPECT_EQ(s.framesSkipped, 1);
  // With 100 sorted times the median is the 50th itself, not the mean of the 50th and 51st, which
  // would be 50.5; the 99th percentile is likewise the 99th time.
  EXPECT_DOUBLE_EQ(s.medianMs, 50.0);
  EXPECT_DOUBLE_EQ(s.p99Ms, 99.0);
  EXPECT_DOUBLE_EQ(s.longestMs, 100.0);
  EXPECT_DOUBLE_EQ(s.framesPerSecond, 50.0);
  EXPECT_EQ(app::window::FrameTimes().Summary(1.0).framesDrawn, 0)
      << "a run without frames sums up to nothing";
}

}  // namespace
