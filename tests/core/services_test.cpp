// Random numbers, the log, preferences, animator values and the camera mapping.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/scene/animator.h"
#include "core/scene/camera.h"
#include "core/scene/log.h"
#include "core/scene/preferences.h"
#include "core/scene/random.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace {

// The argument types pick the overload: the integer call may return 2, 3 or 4 but not 5, while the
// float call accepts both of its ends. The seed is fixed, so the thousand draws are the same on
// each run and the check that both 2 and 4 turned up cannot fail by chance.
TEST(Random, IntegerRangeExcludesMaxFloatRangeIncludesBothEnds) {
  engine::Random random(7);
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 1000; ++i) {
    const int v = random.Range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    sawMin |= v == 2;
    sawMaxMinusOne |= v == 4;
    const float f = random.Range(0.0f, 0.1f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 0.1f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  // Equal bounds leave no integer to draw from when the maximum is excluded, so the bound itself
  // is returned.
  EXPECT_EQ(random.Range(3, 3), 3);
  // Two generators with one seed are drawn from in turn, which only matches if each keeps its own
  // state.
  engine::Random a(42), b(42);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000)) << "same seed, same run";
}

// The draws are the game's own arithmetic on mt19937, which is the same on every standard
// library: these figures hold for every build, so a seed plays the same game everywhere.
TEST(Random, DrawsTheSameFiguresOnEveryBuild) {
  // All the figures below come from one generator in this order, so a draw added, removed or moved
  // shifts those after it.
  engine::Random random(7);
  for (int want : {615, 892, 721, 286, 283}) EXPECT_EQ(random.Range(0, 1000), want);
  for (float want : {0.425046504f, 0.207075f, 0.62972945f})
    EXPECT_EQ(random.Range(0.0f, 1.0f), want);
  // The span is 4294967295, which does not fit in a signed 32-bit integer, so the width has to be
  // worked out in a wider or unsigned type.
  EXPECT_EQ(random.Range(INT32_MIN, INT32_MAX), 2052949340) << "the widest range";
}

TEST(Log, KeepsPlainLinesAndPassesThemToTheSink) {
  // The log is shared by the whole process, and the exact comparison of its lines fails if an
  // earlier test left any behind.
  engine::Log::Clear();
  std::vector<std::string> seen;
  engine::Log::SetSink([&](std::string_view l) { seen.emplace_back(l); });
  engine::Log::Write("Money: 58");
  // The sink holds a reference to the local vector, so it must be detached before the test
  // returns.
  engine::Log::SetSink(nullptr);
  EXPECT_EQ(engine::Log::Lines(), std::vector<std::string>{"Money: 58"});
  EXPECT_EQ(seen, std::vector<std::string>{"Money: 58"});
  EXPECT_TRUE(engine::Log::Contains("58"));
}

TEST(Log, DiagnosticLinesAreKeptButReachTheSinkOnlyAtTheInfoLevel) {
  engine::Log::Clear();
  std::vector<std::string> seen;
  engine::Log::SetSink([&](std::string_view l) { seen.emplace_back(l); });
  engine::Log::SetSinkLevel(engine::LogLevel::Warning);
  engine::Log::Info("Merge icon ici");
  engine::Log::Write("Save file is damaged");
  // Lowering the threshold affects later lines only: the first Info line stays in the log but is
  // not replayed to the sink.
  engine::Log::SetSinkLevel(engine::LogLevel::Info);
  engine::Log::Info("Load slot xx");
  engine::Log::SetSink(nullptr);
  EXPECT_EQ(engine::Log::Lines(),
            (std::vector<std::string>{"Merge icon ici", "Save file is damaged", "Load slot xx"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"Save file is damaged", "Load slot xx"}));
}

TEST(Preferences, IntegersByKeyWithDefault) {
  // Preferences are static too, and the first checks need "Level" to be absent. With a null
  // backend a value that is set can still be read back.
  engine::Preferences::SetBackend(nullptr);
  EXPECT_EQ(engine::Preferences::GetInt("Level"), 0);
  EXPECT_EQ(engine::Preferences::GetInt("Level", 3), 3);
  // Reading with a default of 3 must not store that 3.
  EXPECT_FALSE(engine::Preferences::HasKey("Level"));
  engine::Preferences::SetInt("Level", 4);
  EXPECT_EQ(engine::Preferences::GetInt("Level", 3), 4);
}

TEST(Animator, BoolParametersAndLayerWeights) {
  engine::Scene scene;
  auto& anim = scene.CreateObject("a").AddComponent<engine::Animator>();
  EXPECT_FALSE(anim.GetBool("Walk"));
  anim.SetBool("Walk", true);
  EXPECT_TRUE(anim.GetBool("Walk"));
  // Layer 0 starts at full weight and layer 1 at none, before any weight is set.
  EXPECT_FLOAT_EQ(anim.GetLayerWeight(0), 1.0f);
  EXPECT_FLOAT_EQ(anim.GetLayerWeight(1), 0.0f);
  anim.SetLayerWeight(1, 1.0f);
  EXPECT_FLOAT_EQ(anim.GetLayerWeight(1), 1.0f);
}

TEST(Camera, ScreenAndWorldMapBothWays) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    engine::Scene scene;
    auto& camera = scene.CreateObject("cam").AddComponent<engine::Camera>();
    camera.gameObject().tag("MainCamera");
    camera.orthographic = ortho;
    camera.transform().position({0, 10, -10});
    camera.transform().eulerAngles({45, 0, 0});
    scene.Start();
    EXPECT_EQ(engine::Camera::main(), &camera);
    // The third component is a depth, which has to survive the round trip along with the pixel.
    const glm::vec3 world = camera.ScreenToWorldPoint({300, 700, 12});
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, 300, 1e-2);
    EXPECT_NEAR(screen.y, 700, 1e-2);
    EXPECT_NEAR(screen.z, 12, 1e-3);
    // The camera's right is the screen's right.
    const glm::vec3 right =
        camera.WorldToScreenPoint(camera.transform().position() +
                                  camera.transform().forward() * 5.0f + camera.transform().right());
    // A mapping mirrored in x would still pass the round trip, so this checks the direction: a
    // point one unit to the right must land beyond the centre column, 540.
    EXPECT_GT(right.x, 540.0f);
    const engine::Ray centre = camera.ScreenPointToRay({540, 960});
    EXPECT_NEAR(glm::dot(centre.direction, camera.transform().forward()), 1.0f, 1e-4f);
  }
}

}  // namespace
