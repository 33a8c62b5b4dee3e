// How animator values show: the pose of each parameter and the shapes that the window collects.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/window/agent_pose.h"
#include "app/window/motion_tracker.h"
#include "app/window/shape_batches.h"
#include "core/scene/animator.h"
#include "core/scene/game_object.h"
#include "core/scene/render_shape.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace {

using app::window::Pose;
using app::window::PoseFor;

// The bounds start far outside any pose, low above and high below, so the first sample replaces
// both. armPitch starts at 0 and so records only upward swings.
struct Range {
  glm::vec3 low{1e9f}, high{-1e9f};
  float armPitch = 0.0f;
};

// The pose's extremes over two seconds of walking at full stride.
Range Sweep(const engine::Animator& animator) {
  Range r;
  for (int i = 0; i < 200; ++i) {
    const app::window::Gait gait{static_cast<float>(i) * 0.02f, 2.0f};
    const Pose p = PoseFor(animator, i * 0.01, gait);
    r.low = glm::min(r.low, p.offset);
    r.high = glm::max(r.high, p.offset);
    r.armPitch = std::max(r.armPitch, p.armPitch);
  }
  return r;
}

TEST(AgentPose, EachParameterHasItsOwnMotion) {
  struct Case {
    const char* parameter;
    glm::vec3 low, high;  // bounds of the offset over time
    bool arms;
  };
  // low and high are the extremes over the whole sweep, so equal values mean a constant offset:
  // SitDown stays 0.3 down, while Walk bobs between 0 and 0.07. The empty name sets no parameter
  // and stands for the resting pose.
  const Case cases[] = {
      {"", {0, 0, 0}, {0, 0, 0}, false},
      {"Walk", {0, 0, 0}, {0, 0.07f, 0}, false},
      {"SitDown", {0, -0.3f, 0}, {0, -0.3f, 0}, false},
      {"ShakeShake", {-0.04f, 0, 0}, {0.04f, 0, 0}, false},
      {"Burger", {-0.04f, 0, 0}, {0.04f, 0, 0}, false},
      {"Pizza", {-0.04f, 0, 0}, {0.04f, 0, 0}, false},
      {"Susi", {-0.04f, 0, 0}, {0.04f, 0, 0}, false},
      {"Eat", {0, 0, 0}, {0, 0, 0.03f}, false},
      {"HavePlate", {0, 0, 0}, {0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    engine::Animator animator;
    if (*c.parameter) animator.SetBool(c.parameter, true);
    const Range r = Sweep(animator);
    for (int axis = 0; axis < 3; ++axis) {
      // The tolerance allows for a peak that falls between two samples, yet is far smaller than
      // the smallest motion in the table, 0.03.
      EXPECT_NEAR(r.low[axis], c.low[axis], 0.006f) << "axis " << axis;
      EXPECT_NEAR(r.high[axis], c.high[axis], 0.006f) << "axis " << axis;
    }
    // Comparing the two booleans also fails a row whose arms rise when they should not.
    EXPECT_EQ(r.armPitch > 45.0f, c.arms);
  }
}

TEST(AgentPose, TheWalkCycleFollowsTheDistanceWalkedAndStandsStillWithTheAgent) {
  engine::Animator animator;
  animator.SetBool("Walk", true);
  const auto legs = [&](double time, app::window::Gait gait) {
    const Pose p = PoseFor(animator, time, gait);
    return glm::vec3(p.leftLeg, p.rightLeg, p.offset.y);
  };
  // Walking: the same distance gives the same pose at any time, and a quarter stride on the
  // legs are apart, one forward and one back.
  const app::window::Gait walking{0.275f, 2.0f};
  EXPECT_EQ(legs(1.0, walking), legs(7.5, walking));
  const glm::vec3 stride = legs(1.0, walking);
  EXPECT_GT(stride.x, 25.0f);
  EXPECT_LT(stride.y, -25.0f);
  EXPECT_GT(stride.z, 0.05f) << "the body bobs up";
  // Standing with the flag still set, or walking on the spot: no swing and no bob at any time.
  for (double time : {0.0, 0.3, 1.7})
    for (float distance : {0.0f, 0.275f, 3.0f})
      EXPECT_EQ(legs(time, {distance, 0.0f}), glm::vec3(0.0f));
  // Slow steps swing less than full strides.
  EXPECT_LT(legs(0.0, {0.275f, 0.4f}).x, stride.x * 0.5f);
}

TEST(MotionTracker, CountsTheDistanceWalkedButNotAJumpAndTurnsTheShownHeadingSmoothly) {
  engine::Animator animator;
  app::window::MotionTracker tracker;
  const auto track = [&](glm::vec3 at, float yaw, double time) {
    const app::window::Motion m = tracker.Track(animator, at, yaw, time);
    tracker.EndPicture();
    return m;
  };
  track({0, 0, 0}, 0.0f, 0.0);
  for (int i = 1; i <= 60; ++i) track({i * 0.03f, 0, 0}, 0.0f, i / 60.0);  // 1.8 m/s for a second
  app::window::Motion m = track({1.8f, 0, 0}, 0.0f, 61 / 60.0);
  EXPECT_NEAR(m.gait.distance, 1.8f, 1e-3f);
  EXPECT_GT(m.gait.speed, 1.0f) << "still slowing down after one standing frame";
  for (int i = 62; i < 120; ++i) m = track({1.8f, 0, 0}, 0.0f, i / 60.0);
  EXPECT_LT(m.gait.speed, 0.01f) << "standing";
  EXPECT_NEAR(m.gait.distance, 1.8f, 1e-3f);
  m = track({9.0f, 0, 0}, 0.0f, 2.0);  // carried there, or put down
  EXPECT_NEAR(m.gait.distance, 1.8f, 1e-3f) << "a jump is not walked";

  // A half turn at once is shown as a turn over a few frames, the short way round.
  m = track({9.0f, 0, 0}, 3.0f, 2.0 + 1 / 60.0);
  EXPECT_GT(m.shownYaw, 0.3f);
  EXPECT_LT(m.shownYaw, 1.5f);
  for (int i = 2; i < 30; ++i) m = track({9.0f, 0, 0}, 3.0f, 2.0 + i / 60.0);
  EXPECT_NEAR(m.shownYaw, 3.0f, 0.05f);
}

TEST(AgentPose, AModelsPartsTurnByTheirNames) {
  Pose pose;
  pose.leftLeg = 30.0f;
  pose.rightArm = 75.0f;
  // The lower end of a limb that hangs from its joint comes forward (+z).
  const glm::vec3 foot(app::window::PartTurn("LegL", pose) * glm::vec4(0, -1, 0, 1));
  const glm::vec3 hand(app::window::PartTurn("ArmR", pose) * glm::vec4(0, -1, 0, 1));
  EXPECT_NEAR(foot.z, 0.5f, 1e-4f);
  EXPECT_NEAR(hand.z, 0.966f, 1e-3f);
  EXPECT_EQ(app::window::PartTurn("LegR", pose), glm::mat4(1.0f));
  EXPECT_EQ(app::window::PartTurn("Torso", pose), glm::mat4(1.0f));
}

TEST(AgentPose, TheCarryingLayerAloneRaisesTheArms) {
  engine::Animator animator;
  // No parameter is set here, so the weight of layer 1 by itself has to raise the arms.
  animator.SetLayerWeight(1, 1.0f);
  EXPECT_GT(PoseFor(animator, 0.0).armPitch, 45.0f);
  animator.SetLayerWeight(1, 0.0f);
  EXPECT_EQ(PoseFor(animator, 0.0).armPitch, 0.0f);
}

TEST(AgentPose, ArmsAreFoundByName) {
  engine::Scene scene;
  // The letters must stand as a word of their own, set off by a capital, an underscore, a dot or
  // the end of the name. The names below hold the same letters inside a longer word, or not at
  // all.
  for (const char* name : {"Arm", "LeftArm", "arm_l", "Arm.R", "ARM"})
    EXPECT_TRUE(app::window::IsArm(scene.CreateObject(name))) << name;
  for (const char* name : {"Farmer", "Alarm", "Armchair", "Body", "Harmony"})
    EXPECT_FALSE(app::window::IsArm(scene.CreateObject(name))) << name;
}

engine::RenderShape& AddShape(engine::GameObject& o, glm::vec4 colour) {
  auto& s = o.AddComponent<engine::RenderShape>();
  s.color = colour;
  return s;
}

TEST(CollectShapes, DrawsLiveShapesOnlyInTheirBatchesWithTheirTint) {
  engine::Scene scene;
  AddShape(scene.CreateObject("Plain"), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)).materialColor =
      glm::vec4(1, 0, 1, 1);
  AddShape(scene.CreateObject("Glass"), glm::vec4(1, 1, 1, 0.5f)).shape =
      engine::RenderShape::Shape::Sphere;
  AddShape(scene.CreateTemplate("Chef"), glm::vec4(1));
  auto& hidden = scene.CreateObject("Hidden");
  AddShape(hidden, glm::vec4(1));
  hidden.SetActive(false);
  AddShape(scene.CreateObject("Off"), glm::vec4(1)).enabled(false);
  AddShape(scene.CreateObject("Invisible"), glm::vec4(1, 1, 1, 0));
  scene.Start();

  app::window::ShapeBatches batches;
  app::window::CollectShapes(scene, 0.0, batches);
  EXPECT_EQ(batches.count(), 2u);
  ASSERT_EQ(batches.opaque[0].size(), 1u);
  EXPECT_EQ(batches.opaque[0][0].color, glm::vec4(0.5f, 0.0f, 0.5f, 1.0f));
  ASSERT_EQ(batches.translucent[static_cast<int>(engine::RenderShape::Shape::Sphere)].size(), 1u);
}

TEST(CollectShapes, AFlatCylinderDrawsAsADiscAndAThickOneAsACylinder) {
  engine::Scene scene;
  const auto cylinder = [&](const char* name, glm::vec3 size) {
    // The alpha of 0.2 puts all three shapes into the translucent batches, so only the kind of
    // shape separates them.
    auto& shape = AddShape(scene.CreateObject(name), glm::vec4(0, 0, 0, 0.2f));
    shape.shape = engine::RenderShape::Shape::Cylinder;
    shape.size = size;
  };
  // Thickness is judged against the shorter side. Shadow has 0.002 / 0.8 = 0.0025 and becomes a
  // disc; Strip has 0.002 / 0.1 = 0.02 and stays a cylinder, as does Plate with 0.05 / 0.4 =
  // 0.125.
  cylinder("Shadow", {0.8f, 0.002f, 0.8f});
  cylinder("Plate", {0.4f, 0.05f, 0.4f});
  cylinder("Strip", {0.1f, 0.002f, 0.8f});  // flat beside its length, not beside its width
  scene.Start();

  app::window::ShapeBatches batches;
  app::window::CollectShapes(scene, 0.0, batches);
  EXPECT_EQ(batches.count(), 3u);
  ASSERT_EQ(batches.translucent[app::window::kDiscKind].size(), 1u);
  EXPECT_EQ(batches.translucent[app::window::kDiscKind][0].size, glm::vec3(0.8f, 0.002f, 0.8f));
  EXPECT_EQ(batches.translucent[static_cast<int>(engine::RenderShape::Shape::Cylinder)].size(), 2u);
}

TEST(CollectShapes, AModelMovesWithItsAnimatorWithoutItsTransformChanging) {
  engine::Scene scene;
  // A body on the agent's root with the animator on its model child, and a head and an arm
  // inside the model.
  auto& agent = scene.CreateObject("Waiter");
  agent.transform().position({2, 0, 0});
  auto& body = AddShape(agent, glm::vec4(1));
  body.offset = {0, 0.5f, 0};
  auto& model = scene.CreateObject("Model", &agent.transform());
  auto& animator = model.AddComponent<engine::Animator>();
  auto& head = scene.CreateObject("Head", &model.transform());
  AddShape(head, glm::vec4(1)).offset = {0, 1.5f, 0};
  auto& arm = scene.CreateObject("RightArm", &model.transform());
  auto& armShape = AddShape(arm, glm::vec4(1));
  // The arm is 0.6 long, so its centre lies 0.3 below its top end. Swinging it by 45 degrees moves
  // the centre forward by 0.3 * sin 45 = 0.21, just over the 0.2 checked at the end.
  armShape.size = {0.1f, 0.6f, 0.1f};
  armShape.offset = {0.3f, 1.0f, 0};
  scene.Start();

  const auto centres = [&] {
    app::window::ShapeBatches batches;
    // The time is fixed at 0, so any difference between two calls comes from the animator's
    // parameters alone.
    app::window::CollectShapes(scene, 0.0, batches);
    std::vector<glm::vec3> result;
    // Column 3 of the matrix is the translation, here the shape's centre in the world. The checks
    // below rely on the order body, head, arm.
    for (const auto& instance : batches.opaque[0]) result.push_back(glm::vec3(instance.model[3]));
    return result;
  };
  const std::vector<glm::vec3> standing = centres();
  ASSERT_EQ(standing.size(), 3u);
  EXPECT_EQ(standing[0], glm::vec3(2, 0.5f, 0));

  animator.SetBool("SitDown", true);
  animator.SetBool("HavePlate", true);
  const std::vector<glm::vec3> seated = centres();
  // Index 0 is the body, which sits on the parent of the animator's object and still has to sink
  // along with the head.
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(seated[i].y - standing[i].y, -0.3f, 1e-4f) << i;
  // The arm swings up about its top end: its centre comes forward (+z) and up.
  EXPECT_GT(seated[2].z, standing[2].z + 0.2f);
  // The pose goes into the drawn instances only; the positions stored in the scene stay as they
  // were.
  EXPECT_EQ(agent.transform().position(), glm::vec3(2, 0, 0));
  EXPECT_EQ(head.transform().localPosition(), glm::vec3(0));
}

}  // namespace
