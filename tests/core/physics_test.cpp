#include <gtest/gtest.h>

#include "core/physics.h"
#include "core/scene.h"
#include "core/transform.h"

using engine::Physics;
using engine::Scene;

namespace {

struct World {
  Scene scene;
  engine::BoxCollider& floor;
  engine::SphereCollider& ball;
  engine::CapsuleCollider& pill;
  World()
      : floor(scene.CreateObject("floor").AddComponent<engine::BoxCollider>()),
        ball(scene.CreateObject("ball").AddComponent<engine::SphereCollider>()),
        pill(scene.CreateObject("pill").AddComponent<engine::CapsuleCollider>()) {
    floor.transform().localScale({10, 1, 10});  // top face at y = 0.5
    ball.transform().position({0, 3, 0});
    ball.gameObject().layer(2);
    pill.transform().position({5, 2, 0});
    pill.gameObject().layer(3);
    scene.Start();
  }
};

TEST(Raycast, ReturnsTheNearestHitWithPointDistanceAndObject) {
  World w;
  auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, &w.ball.gameObject());
  EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);
  EXPECT_NEAR(hit->point.y, 3.5f, 1e-4f);

  auto capsule = Physics::Raycast({5, 10, 0}, {0, -1, 0}, 100.0f);
  ASSERT_TRUE(capsule);
  EXPECT_EQ(capsule->collider, &w.pill);
  EXPECT_NEAR(capsule->point.y, 3.0f, 1e-4f);  // height 2 around y = 2
}

TEST(Raycast, HonoursLayerMaskLengthEnabledAndActive) {
  World w;
  const std::uint32_t floorOnly = 1u << 0;
  auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, floorOnly);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &w.floor);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);

  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 6.0f)) << "too short to reach the ball";

  w.ball.enabled(false);
  EXPECT_EQ(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f)->collider, &w.floor);
  w.floor.gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f));
  EXPECT_FALSE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, 100.0f)) << "a miss";
}

TEST(Raycast, RotatedBoxIsHitOnItsTurnedFace) {
  Scene scene;
  auto& box = scene.CreateObject("box").AddComponent<engine::BoxCollider>();
  box.size = {2, 2, 2};
  box.transform().eulerAngles({0, 45, 0});
  scene.Start();
  auto hit = Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, -std::sqrt(2.0f), 1e-4f);  // the corner faces the ray
}

}  // namespace
