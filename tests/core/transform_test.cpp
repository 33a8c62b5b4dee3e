/*
 * Pins down the conventions for rotations and for the transform hierarchy: angle directions and
 * ranges, how a parent's position, rotation and scale combine into a child's world values, and how
 * children are found. The rotation tests call the conversion functions directly, while the
 * hierarchy tests build small scenes and read values back through the objects' transforms. Vectors
 * are compared by component within a tolerance, quaternions by their dot product.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "core/scene/scene.h"
#include "core/scene/transform.h"

using engine::EulerToQuat;
using engine::QuatToEuler;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, DegreesWithYUpRoundTrip) {
  // Yaw turns forward (+z) towards +x; pitch turns it down (towards -y); roll turns right.
  ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
  ExpectNear(EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
  for (glm::vec3 e : {glm::vec3(0, 0, 0), glm::vec3(30, 45, 60), glm::vec3(10, 200, 350),
                      glm::vec3(270, 180, 180), glm::vec3(0, 359, 0)}) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    const glm::quat q = EulerToQuat(e);
    const glm::quat back = EulerToQuat(QuatToEuler(q));
    // A quaternion and its negation describe one rotation, so the dot product may be 1 or -1.
    // Angles are not compared here because several triples can give the same rotation.
    EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f);  // the same rotation
    for (float c : {QuatToEuler(q).x, QuatToEuler(q).y, QuatToEuler(q).z}) {
      EXPECT_GE(c, 0.0f);
      EXPECT_LT(c, 360.0f);
    }
  }
  ExpectNear(QuatToEuler(EulerToQuat({30, 45, 60})), {30, 45, 60});
  // At a pitch of 90 degrees either way, yaw and roll turn about the same axis, so this fixes
  // which triple is chosen; -90 comes back as 270.
  ExpectNear(QuatToEuler(EulerToQuat({-90, 180, 180})), {270, 180, 180});
}

TEST(Transform, WorldAndLocalValuesThroughParents) {
  engine::Scene scene;
  auto& parent = scene.CreateObject("parent").transform();
  auto& child = scene.CreateObject("child", &parent.transform()).transform();
  parent.position({10, 0, 0});
  parent.eulerAngles({0, 90, 0});
  parent.localScale({2, 2, 2});
  child.localPosition({0, 0, 1});
  // Local (0, 0, 1) doubles to (0, 0, 2), the yaw turns it to (2, 0, 0), and the parent's position
  // makes it (12, 0, 0).
  ExpectNear(child.position(), {12, 0, 0});
  child.position({10, 4, 0});
  // Setting the world position runs that backwards: (0, 4, 0) from the parent, unchanged by the
  // yaw, halved by the scale.
  ExpectNear(child.localPosition(), {0, 2, 0});
  ExpectNear(child.forward(), {1, 0, 0});

  child.SetParent(nullptr);  // keeps its world values
  ExpectNear(child.position(), {10, 4, 0});
  ExpectNear(child.forward(), {1, 0, 0});
  // The parent's scale of 2 moves into the child's own scale.
  ExpectNear(child.localScale(), {2, 2, 2});
  EXPECT_EQ(parent.childCount(), 0);
}

TEST(Transform, LookRotationFacesADirectionWithUp) {
  const glm::quat q = engine::LookRotation({1, 0, 1}, {0, 1, 0});
  ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 0, 1)));
  ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
  ExpectNear(QuatToEuler(q), {0, 45, 0});
  // A zero direction gives the identity rotation; glm takes w first.
  EXPECT_NEAR(std::fabs(glm::dot(engine::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0))), 1.0f,
              1e-6f);
}

TEST(Transform, FindsChildrenByPathInOrder) {
  engine::Scene scene;
  auto& root = scene.CreateObject("Kitchen").transform();
  auto& a = scene.CreateObject("Bench", &root).transform();
  auto& b = scene.CreateObject("Prop", &a).transform();
  EXPECT_EQ(root.Find("Bench/Prop"), &b);
  // A path that matches only in part finds nothing.
  EXPECT_EQ(root.Find("Bench/None"), nullptr);
  EXPECT_EQ(b.GetSiblingIndex(), 0);
}

}  // namespace
