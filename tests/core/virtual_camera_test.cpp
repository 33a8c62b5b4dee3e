// Virtual cameras: the shot of highest priority is live, a change eases over half a second, and
// the live camera itself has the blended pose, so picking and screen-to-world agree with it.
#include <gtest/gtest.h>

#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/game_object.h"
#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/scene/virtual_camera.h"
#include "core/ui/pointer_system.h"

using engine::Camera;
using engine::Scene;
using engine::VirtualCamera;

namespace {

// A fifth of the half-second blend, so progress goes 0.2, 0.4, 0.6, 0.8 and is complete on the
// fifth frame.
constexpr float kFrame = 0.1f;

// A scene with one real camera and two shots, handed over with the kitchen live and its pose
// already on the camera. Tests switch shots by changing priorities around the starting 10 and 1,
// then run frames.
struct TwoShots {
  Scene scene;
  Camera* camera = nullptr;
  VirtualCamera* kitchen = nullptr;
  VirtualCamera* dining = nullptr;

  TwoShots() {
    camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
    kitchen = &Shot("Kitchen", {0, 10, 0}, 40.0f, 10);
    dining = &Shot("Dining", {0, 10, -20}, 60.0f, 1);
    scene.Start();
    // Without this frame the camera would not yet have taken a shot, and the first change of a
    // test would not start from the kitchen's pose.
    scene.Frame(kFrame);
  }
  VirtualCamera& Shot(const char* name, glm::vec3 at, float fov, int priority) {
    auto& shot = scene.CreateObject(name).AddComponent<VirtualCamera>();
    shot.transform().position(at);
    shot.fieldOfView = fov;
    shot.priority = priority;
    return shot;
  }
  // The pose of the real camera, which is what a blend moves; the shots themselves stay where they
  // were put.
  glm::vec3 at() const { return camera->transform().position(); }
  engine::VirtualCameraSystem& shots() { return scene.System<engine::VirtualCameraSystem>(); }
};

TEST(VirtualCamera, TheHighestPriorityIsLiveAndTheFirstShotIsTakenAtOnce) {
  TwoShots s;
  EXPECT_EQ(s.shots().live(), s.kitchen);
  EXPECT_EQ(s.at(), glm::vec3(0, 10, 0));
  EXPECT_FLOAT_EQ(s.camera->fieldOfView, 40.0f);
  EXPECT_FALSE(s.shots().blending());

  // live() is asked again without a frame in between, so it has to follow priority and enabled
  // state at once, even though the camera's pose changes only in a frame.
  s.kitchen->priority = 1;  // equal priorities: the one enabled first
  EXPECT_EQ(s.shots().live(), s.kitchen);
  s.kitchen->enabled(false);
  EXPECT_EQ(s.shots().live(), s.dining) << "a shot that is off is passed over";
}

TEST(VirtualCamera, AChangeEasesOverHalfASecondAndFollowsTheNewShot) {
  TwoShots s;
  s.dining->priority = 20;
  s.scene.Frame(kFrame);
  EXPECT_TRUE(s.shots().blending());
  // The frame that notices the change already advances the blend by 0.1 of 0.5 seconds, so the
  // expected progress is 0.2 and not 0.
  const float eased = engine::EaseInOut(0.2f);
  EXPECT_NEAR(s.at().z, -20.0f * eased, 1e-3f);
  EXPECT_NEAR(s.camera->fieldOfView, 40.0f + 20.0f * eased, 1e-3f);
  s.scene.Frame(kFrame);
  s.dining->transform().position({0, 10, -30});  // the shot moves while the blend runs
  s.scene.Frame(kFrame);
  // Third frame, progress 0.6. The start is z 0, so the whole eased distance is measured to the
  // new -30 rather than to the -20 the blend set out for.
  EXPECT_NEAR(s.at().z, -30.0f * engine::EaseInOut(0.6f), 1e-3f) << "eases towards where it is now";
  s.scene.Frame(kFrame);
  s.scene.Frame(kFrame);
  EXPECT_FALSE(s.shots().blending());
  EXPECT_EQ(s.at(), glm::vec3(0, 10, -30));
  EXPECT_FLOAT_EQ(s.camera->fieldOfView, 60.0f);
}

TEST(VirtualCamera, AChangeInTheMiddleOfABlendStartsFromWhereTheCameraIs) {
  TwoShots s;
  s.dining->priority = 20;
  s.scene.Frame(kFrame);
  s.scene.Frame(kFrame);
  const glm::vec3 midway = s.at();
  s.dining->priority = 1;  // back to the kitchen
  s.scene.Frame(kFrame);
  // The new blend has its own clock: one frame in, it is at 0.2 again, and since the kitchen is at
  // z 0 the camera keeps the remaining part of midway.z.
  EXPECT_NEAR(s.at().z, midway.z * (1.0f - engine::EaseInOut(0.2f)), 1e-3f) << "no jump";
  // With the frame above these make five, the full length of the restarted blend.
  for (int i = 0; i < 4; ++i) s.scene.Frame(kFrame);
  EXPECT_EQ(s.at(), glm::vec3(0, 10, 0));
}

TEST(VirtualCamera, PickingAndScreenToWorldUseTheBlendedPose) {
  TwoShots s;
  // A shot that looks straight down from above the target.
  auto& target = s.scene.CreateObject("Target");
  target.transform().position({0, 0, -10});
  target.AddComponent<engine::BoxCollider>();
  auto& pointers = s.scene.System<engine::PointerSystem>();
  // Both shots get the same tilt, so the blend changes only position and field of view; the target
  // at z -10 lies halfway between them.
  s.kitchen->transform().rotation(glm::quat(glm::radians(glm::vec3(90, 0, 0))));
  s.dining->transform().rotation(glm::quat(glm::radians(glm::vec3(90, 0, 0))));
  // Lets the camera take the tilted kitchen pose before the blend begins, so that it does not
  // start from the level one.
  s.scene.Frame(kFrame);
  s.dining->priority = 20;
  for (int i = 0; i < 2; ++i) s.scene.Frame(kFrame);
  ASSERT_TRUE(s.shots().blending());

  const glm::vec3 drawnAt = s.camera->WorldToScreenPoint(target.transform().position());
  // A target off the screen could not be pressed, so the test stops here instead of failing later
  // for an unclear reason.
  ASSERT_GT(drawnAt.y, 0.0f);
  ASSERT_LT(drawnAt.y, 1920.0f);
  // drawnAt is passed back with its z as well, since a screen point without its depth does not fix
  // one point in the world.
  EXPECT_NEAR(glm::distance(s.camera->ScreenToWorldPoint(drawnAt), target.transform().position()),
              0.0f, 1e-3f);
  s.scene.device().QueueTouch({0, glm::vec2(drawnAt), engine::TouchPhase::Began});
  s.scene.Frame(kFrame);
  ASSERT_NE(pointers.Find(0), nullptr);
  EXPECT_EQ(pointers.Find(0)->pressHit.object.Get(), &target)
      << "the press hits what is drawn there";
}

TEST(VirtualCamera, WithoutShotsTheCameraKeepsItsOwnPose) {
  TwoShots s;
  // One shot goes off through its object and the other through its component; both ways must leave
  // no live shot, or the next frame would overwrite the pose set by hand.
  s.kitchen->gameObject().SetActive(false);
  s.dining->enabled(false);
  s.camera->transform().position({3, 3, 3});
  s.scene.Frame(kFrame);
  EXPECT_EQ(s.at(), glm::vec3(3, 3, 3));
}

}  // namespace
