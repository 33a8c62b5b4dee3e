// A walker whose way runs through an agent standing still goes round it: never into it, on to
// its goal, and no sooner than its way's length over its speed, whether it bends round on its
// own or the crowd steers it (a wall on one side, two standing abreast).
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "core/nav/nav_agent.h"
#include "core/nav/navigation.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "support/nav_level.h"

using engine::NavMeshAgent;

namespace {

using test::Across;
using test::kStep;

struct Case {
  const char* what;
  std::vector<glm::vec3> standing;
  std::vector<std::pair<glm::vec3, glm::vec3>> walls;  // position, size
};

TEST(NavigationDetour, AWalkerGoesRoundAgentsStandingInItsWay) {
  const std::vector<Case> cases{
      {"one standing on the straight way", {{0, 0, 0.1f}}, {}},
      {"one standing just off it, a wall on its far side",
       {{0, 0, -0.2f}},
       {{{0, 1, -1.3f}, {3, 2, 1}}}},
      {"one on the way and one a little beyond it", {{-2, 0, 0}, {2, 0, -0.3f}}, {}},
      {"two standing abreast across the way", {{0, 0, -0.35f}, {0, 0, 0.35f}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Level level;
    for (const auto& [at, size] : c.walls) level.Obstacle(at, size);
    NavMeshAgent& walker = level.Agent({-8, 0, 0});
    std::vector<NavMeshAgent*> standing;
    for (glm::vec3 at : c.standing) standing.push_back(&level.Agent(at));
    level.scene.Start();
    const glm::vec3 goal(8, 0, 0);
    walker.stoppingDistance = 0.0f;
    ASSERT_TRUE(walker.SetDestination(goal));
    const float length = walker.remainingDistance();
    float nearest = 1e9f;
    int frames = -1;
    for (int frame = 1; frame <= 1200 && frames < 0; ++frame) {
      walker.SetDestination(goal);
      level.scene.Frame(kStep);
      for (const NavMeshAgent* s : standing)
        nearest =
            std::min(nearest, Across(walker.transform().position(), s->transform().position()));
      if (test::Arrived(walker)) frames = frame;
    }
    ASSERT_GT(frames, 0) << "arrives";
    EXPECT_LT(Across(walker.transform().position(), goal), 0.05f) << "at its goal";
    // The crowd lets two agents touch by a few centimetres at most.
    EXPECT_GT(nearest, walker.radius + standing.front()->radius - 0.05f) << "never into one";
    const float seconds = static_cast<float>(frames) * kStep;
    EXPECT_GE(seconds, length / walker.speed);
    EXPECT_LE(seconds, (length + 1.5f) / walker.speed + 0.5f) << "round, not far round";
    for (std::size_t i = 0; i < standing.size(); ++i)
      EXPECT_LT(Across(standing[i]->transform().position(), c.standing[i]), 1e-3f)
          << "the standing ones stay where they stood";
  }
}

}  // namespace
