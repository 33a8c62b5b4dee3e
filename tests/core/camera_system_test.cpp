// The camera system: which camera is live, and a pose source that drives it after everything
// moved, so that drawing and picking agree.
#include <optional>

#include <gtest/gtest.h>

#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/game_object.h"
#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/pointer_system.h"

using engine::Camera;
using engine::CameraPose;
using engine::GameObject;
using engine::Scene;

namespace {

Camera& MakeCamera(Scene& scene, const char* name) {
  return scene.CreateObject(name).AddComponent<Camera>();
}

// Each step takes away the camera that wins at that moment, so the next rule in the order has to
// answer.
TEST(CameraSystem, TheLiveCameraIsTheChosenOneThenTheTaggedOneThenTheFirst) {
  Scene scene;
  Camera& first = MakeCamera(scene, "First");
  Camera& tagged = MakeCamera(scene, "Tagged");
  tagged.gameObject().tag("MainCamera");
  Camera& other = MakeCamera(scene, "Other");
  scene.Start();
  auto& cameras = scene.System<engine::CameraSystem>();
  EXPECT_EQ(Camera::main(), &tagged);
  cameras.SetLive(&other);
  EXPECT_EQ(Camera::main(), &other);
  // Switching the camera off does not clear the choice made by SetLive, which is why enabling it
  // again is enough to bring it back.
  other.enabled(false);
  EXPECT_EQ(Camera::main(), &tagged) << "a chosen camera that is off is passed over";
  other.enabled(true);
  EXPECT_EQ(Camera::main(), &other) << "and is live again when it is back";
  // A null choice hands the decision back to the tag. With the tagged object inactive as well,
  // creation order decides: first, then other.
  cameras.SetLive(nullptr);
  tagged.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  scene.Destroy(first.gameObject());
  EXPECT_EQ(Camera::main(), &other);
  // Only the tagged camera is left and its object is inactive, so the result is null and not some
  // unusable camera.
  scene.Destroy(other.gameObject());
  EXPECT_EQ(engine::LiveCamera(scene), nullptr);
}

// Keeps the camera 10 units behind a target with a narrower lens, as a virtual camera would.
class Follow final : public engine::CameraPoseSource {
 public:
  explicit Follow(GameObject& target) : target_(&target) {}
  std::optional<CameraPose> Pose(const CameraPose& current, float) override {
    const GameObject* target = target_.Get();
    if (!target) return std::nullopt;
    // Starting from the current pose carries over whatever this source does not set itself.
    CameraPose pose = current;
    // The offset is along the world's z axis and ignores the target's rotation.
    pose.position = target->transform().position() + glm::vec3(0, 0, -10);
    pose.fieldOfView = 40.0f;
    return pose;
  }

 private:
  // A Ref reads as null once its object is destroyed, and Pose then answers nullopt instead of
  // touching a dead target.
  engine::Ref<GameObject> target_;
};

// Moves the target in the navigation phase, as agents move.
class Walk final : public engine::SceneSystem {
 public:
  static constexpr int kPhase = engine::FramePhase::Navigation;
  explicit Walk(Scene&) {}
  void Step(float) override {
    if (GameObject* t = target.Get())
      t->transform().position(t->transform().position() + glm::vec3(1, 0, 0));
  }
  engine::Ref<GameObject> target;
};

TEST(CameraSystem, APoseSourceDrivesTheLiveCameraAfterEverythingMoved) {
  Scene scene;
  Camera& camera = MakeCamera(scene, "Camera");
  GameObject& target = scene.CreateObject("Target");
  // The press further down can hit the target only because it has a collider.
  target.AddComponent<engine::BoxCollider>();
  auto& pointers = scene.System<engine::PointerSystem>();
  scene.System<Walk>().target = &target;
  scene.Start();
  scene.System<engine::CameraSystem>().SetPoseSource(std::make_unique<Follow>(target));

  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(target.transform().position(), glm::vec3(1, 0, 0));
  EXPECT_EQ(camera.transform().position(), glm::vec3(1, 0, -10)) << "placed after the walk";
  EXPECT_FLOAT_EQ(camera.fieldOfView, 40.0f);
  // The camera at (1, 0, -10) has the target at (1, 0, 0) dead ahead, so it projects to the
  // screen's centre.
  const glm::vec3 drawnAt = camera.WorldToScreenPoint(target.transform().position());
  EXPECT_NEAR(drawnAt.x, 540.0f, 1e-3f);
  EXPECT_NEAR(drawnAt.y, 960.0f, 1e-3f);

  // A press where the target was drawn picks it, though it walks on in that frame.
  scene.device().QueueTouch({0, glm::vec2(drawnAt), engine::TouchPhase::Began});
  // The walk takes the target on to x = 2 in this frame, but the press must be tested against the
  // camera and target as they stood when drawn, at x = 1.
  scene.Frame(1.0f / 60.0f);
  ASSERT_NE(pointers.Find(0), nullptr);
  EXPECT_EQ(pointers.Find(0)->pressHit.object.Get(), &target);
  // The third value is the distance in front of the camera: from (2, 0, -10), 10 units ahead is
  // the target's (2, 0, 0).
  const glm::vec3 onScreen = camera.ScreenToWorldPoint({540, 960, 10});
  EXPECT_NEAR(glm::distance(onScreen, target.transform().position()), 0.0f, 1e-3f)
      << "screen to world follows the pose that is drawn";

  scene.System<engine::CameraSystem>().SetPoseSource(nullptr);
  camera.transform().position({5, 5, 5});
  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(camera.transform().position(), glm::vec3(5, 5, 5))
      << "without a source the camera is its own";
}

}  // namespace
