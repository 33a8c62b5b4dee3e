#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/physics.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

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

// Hits answers whether Raycast would find anything, for every kind of ray of the world above.
TEST(Raycast, HitsAgreesWithWhetherRaycastFindsAHit) {
  World w;
  struct Case {
    glm::vec3 origin, direction;
    float length;
    std::uint32_t mask;
  };
  const Case cases[] = {
      {{0, 10, 0}, {0, -1, 0}, 100.0f, Physics::kAllLayers},   // ball first, floor behind it
      {{0, 10, 0}, {0, -1, 0}, 6.0f, Physics::kAllLayers},     // too short for anything
      {{0, 10, 0}, {0, -1, 0}, 100.0f, 1u << 3},               // only the capsule's layer: misses
      {{5, 10, 0}, {0, -1, 0}, 100.0f, 1u << 3},               // the capsule
      {{0, 0.2f, 0}, {0, -1, 0}, 1.0f, 1u},                    // from inside the floor
      {{20, 10, 0}, {0, -1, 0}, 100.0f, Physics::kAllLayers},  // beside everything
      {{0, 10, 0}, {0, 0, 0}, 100.0f, Physics::kAllLayers},    // no direction
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.y << " length " << c.length);
    EXPECT_EQ(Physics::Hits(c.origin, c.direction, c.length, c.mask),
              Physics::Raycast(c.origin, c.direction, c.length, c.mask).has_value());
  }
  w.floor.enabled(false);
  w.ball.gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Hits({0, 10, 0}, {0, -1, 0}, 100.0f, 1u | (1u << 2)));
}

// A box's own Hits takes a short cut for rays straight down over an unturned box; it must say
// what the exact test says everywhere, right at the edges, the top and the ray's end too.
TEST(Raycast, BoxHitsAgreesWithItsRaycastNearEveryEdgeOfTheBox) {
  Scene scene;
  auto& parent = scene.CreateObject("parent");
  auto& box = scene.CreateObject("box", &parent.transform()).AddComponent<engine::BoxCollider>();
  scene.Start();
  struct Placement {
    glm::vec3 parentScale, position, scale, center, size;
    float yaw;
  };
  const Placement placements[] = {
      {{1, 1, 1}, {0, 0, 0}, {10, 1, 10}, {0, 0, 0}, {1, 1, 1}, 0.0f},
      {{2, 1, 0.5f}, {-37.25f, -0.5f, 81.5f}, {3, 0.2f, 7}, {0.1f, -0.2f, 0.3f}, {2, 1, 3}, 0.0f},
      {{1, 1, 1}, {5, 0, 5}, {-4, 1, 4}, {0, 0, 0}, {1, 1, 1}, 0.0f},    // mirrored
      {{1, 1, 1}, {0, 0, 0}, {10, 1, 10}, {0, 0, 0}, {1, 1, 1}, 30.0f},  // turned: exact test
  };
  const float nudges[] = {-1e-3f, -1e-5f, 0.0f, 1e-5f, 1e-3f, 0.25f};
  for (const Placement& p : placements) {
    parent.transform().localScale(p.parentScale);
    box.transform().localPosition(p.position);
    box.transform().localScale(p.scale);
    box.transform().localEulerAngles({0, p.yaw, 0});
    box.center = p.center;
    box.size = p.size;
    // The world box of the unturned ones: lo and hi by corner.
    const glm::vec3 a = box.transform().TransformPoint(p.center - p.size * 0.5f);
    const glm::vec3 b = box.transform().TransformPoint(p.center + p.size * 0.5f);
    const glm::vec3 lo = glm::min(a, b), hi = glm::max(a, b);
    const float xs[] = {lo.x, hi.x, (lo.x + hi.x) * 0.5f};
    const float zs[] = {lo.z, hi.z, (lo.z + hi.z) * 0.5f};
    const float ys[] = {lo.y, hi.y, hi.y + 1.0f};
    int hits = 0, cases = 0;
    for (float x : xs)
      for (float z : zs)
        for (float y : ys)
          for (float dx : nudges)
            for (float dy : nudges)
              for (float length : {0.0f, 1.0f, 1.0f + 1e-5f, 5.0f}) {
                const engine::Ray ray{{x + dx, y + dy, z - dx}, {0, -1, 0}};
                const bool exact = box.Raycast(ray, length).has_value();
                ASSERT_EQ(box.Hits(ray, length), exact)
                    << "yaw " << p.yaw << " from " << ray.origin.x << "," << ray.origin.y << ","
                    << ray.origin.z << " length " << length;
                hits += exact;
                ++cases;
              }
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, cases);
  }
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

// Ray casts keep each box's placement between calls: every way of moving, turning or resizing
// the box or its parent must show in the next cast.
TEST(Raycast, BoxIsHitWhereItIsAfterItOrItsParentChanged) {
  Scene scene;
  engine::Transform& parent = scene.CreateObject("parent").transform();
  auto& box = scene.CreateObject("box").AddComponent<engine::BoxCollider>();
  engine::Transform& t = box.transform();
  t.SetParent(&parent);
  scene.Start();
  // The top of whatever is hit straight down at (x, z).
  auto top = [](float x, float z) -> std::optional<float> {
    auto hit = Physics::Raycast({x, 20, z}, {0, -1, 0}, 100.0f);
    if (!hit) return std::nullopt;
    return hit->point.y;
  };
  struct Case {
    const char* name;
    std::function<void()> change;
    glm::vec2 probe;
    std::optional<float> expected;
  };
  const Case cases[] = {
      {"as made", [] {}, {0, 0}, 0.5f},
      {"parent moved",
       [&] {
         parent.position({5, 1, 0});
       },
       {5, 0},
       1.5f},
      {"nothing left where it was", [] {}, {0, 0}, std::nullopt},
      {"box moved in its parent",
       [&] {
         t.localPosition({0, 2, 0});
       },
       {5, 0},
       3.5f},
      {"parent rescaled",
       [&] {
         parent.localScale({1, 2, 1});
       },
       {5, 0},
       6.0f},
      {"not yet long", [] {}, {5, 1.5f}, std::nullopt},
      {"box made long",
       [&] {
         box.size = {1, 1, 4};
       },
       {5, 1.5f},
       6.0f},
      // Turned +90 about x, its long axis stands up: y -1 .. 1 scaled by 2, raised to 5.
      {"box turned",
       [&] {
         t.localEulerAngles({90, 0, 0});
       },
       {5, 0},
       9.0f},
      {"turned away from the side", [] {}, {5, 1.5f}, std::nullopt},
      {"centre moved",
       [&] {
         box.center = {0, 0, 1};
       },
       {5, 0},
       7.0f},
      {"taken out of its parent", [&] { t.SetParent(nullptr, false); }, {0, 0}, 3.0f},
      {"parent's place is empty", [] {}, {5, 0}, std::nullopt},
      // Deeper again: the kept chain ended at the root one level up.
      {"given its parent back", [&] { t.SetParent(&parent, false); }, {5, 0}, 7.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(top(-30, 0)) << "a ray far away misses";
    c.change();
    const std::optional<float> got = top(c.probe.x, c.probe.y);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_NEAR(*got, *c.expected, 1e-4f);
    }
  }
}

// Writes one vec3 field in place, as a loader does, without going through the setters.
class Vec3Writer final : public engine::FieldVisitor {
 public:
  Vec3Writer(const char* name, glm::vec3 value) : name_(name), value_(value) {}
  void Value(const char* name, engine::ValuePtr value) override {
    if (auto* v = std::get_if<glm::vec3*>(&value); v && std::string(name) == name_) **v = value_;
  }
  void Reference(const char*, const engine::RefAccess&) override {}
  void Enum(const char*, int&, const std::vector<const char*>&) override {}
  void BeginList(const char*, std::size_t, const std::function<void(std::size_t)>&) override {}
  void BeginRecord(const char*) override {}

 private:
  std::string name_;
  glm::vec3 value_;
};

// A box's kept placement belongs to its own transform: a copy of the box, and values written
// straight into its fields, show in the next cast as well.
TEST(Raycast, BoxIsHitWhereItIsAfterACopyOrAFieldWrite) {
  auto& registry = engine::ComponentRegistry::Get();
  if (!registry.Find(typeid(engine::BoxCollider)))
    registry.Register<engine::BoxCollider>("BoxCollider");
  Scene scene;
  auto& box = scene.CreateObject("box").AddComponent<engine::BoxCollider>();
  scene.Start();
  auto hits = [](float x) { return Physics::Hits({x, 20, 0}, {0, -1, 0}, 100.0f); };
  ASSERT_TRUE(hits(0));  // the placement is kept from here on

  scene.Instantiate(box.gameObject(), {10, 0, 0}, glm::quat(1, 0, 0, 0));
  scene.Frame(0.02f);  // the copy comes to life
  EXPECT_TRUE(hits(10)) << "the copy is hit where it stands";
  EXPECT_TRUE(hits(0)) << "the original stays where it was";

  Vec3Writer writer("localPosition", {-10, 0, 0});
  box.transform().Visit(writer);
  EXPECT_TRUE(hits(-10)) << "the box is hit where its field now puts it";
  EXPECT_FALSE(hits(0)) << "and no longer where it was";
}

}  // namespace
