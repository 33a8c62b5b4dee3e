// Long walks over many polygons: the crowd steers a walker along a corridor cut short ahead of
// it (past the corner after next, or a few metres ahead along the 15 m lanes) and made longer as
// it goes on. Whatever happens on the way (others near and not, the mesh
// rebuilt, the crowd grown), the walk ends at its goal and takes its length over its speed.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/nav/nav_agent.h"
#include "core/nav/navigation.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "support/nav_level.h"

using engine::GameObject;
using engine::NavMeshAgent;
using engine::Scene;

namespace {

using test::Across;
using test::kStep;

// A 20 x 20 m floor crossed by three walls, each open at alternate ends: the way from the near
// corner to the far one winds through four lanes, past six wall ends.
struct Winding : test::Level {
  GameObject* table = nullptr;

  Winding() {
    Obstacle({-2.5f, 1, -4}, {15, 2, 0.4f});
    Obstacle({2.5f, 1, 1}, {15, 2, 0.4f});
    Obstacle({-2.5f, 1, 6}, {15, 2, 0.4f});
    table = &Obstacle({-4, 0.4f, -1.5f}, {1, 0.8f, 1});  // in the second lane, clear of the way
    table->SetActive(false);
  }
};

struct Walker {
  NavMeshAgent* agent;
  glm::vec3 goal;
  float length = 0.0f;       // of its path as planned
  int frames = -1;           // until it arrived
  float understated = 0.0f;  // the most its remaining distance fell short of the way left
};

struct Case {
  const char* what;
  int walkers;                      // 1, or 2 abreast (steered by the crowd all the way)
  std::vector<glm::vec3> standing;  // agents standing by the way
  std::function<void(Winding&, int frame)> during;
};

TEST(NavigationLongWalk, EndsAtItsGoalAfterItsLengthOverItsSpeed) {
  std::vector<Case> cases{
      {"two walkers abreast", 2, {}, nullptr},
      {"a walker passing others standing by the way, steered near them and alone between",
       1,
       {{-3, 0, -6.2f}, {0, 0, -1}, {0, 0, 3}, {-1.6f, 0, 8}},
       nullptr},
      {"a table bought mid-walk: the tiles near it rebuilt, every walker planning again",
       2,
       {},
       [](Winding& w, int frame) {
         if (frame == 240) w.table->SetActive(true);
       }},
      {"more agents joining than the crowd held, mid-walk",
       2,
       {},
       [](Winding& w, int frame) {
         if (frame != 300) return;
         for (int i = 0; i < 40; ++i)
           w.Agent({0.45f * static_cast<float>(i % 20), 0, i < 20 ? 9.6f : 9.1f});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Winding w;
    std::vector<Walker> walkers;
    for (int i = 0; i < c.walkers; ++i) {
      // Abreast all the way, to goals apart: neither stands in the way of the other's end.
      const float dx = 0.7f * static_cast<float>(i);
      walkers.push_back({&w.Agent({-8.5f + dx, 0, -8}), {-8.5f + 3.0f * dx, 0, 8.5f}});
    }
    for (glm::vec3 at : c.standing) w.Agent(at);
    w.scene.Start();
    for (Walker& k : walkers) {
      k.agent->stoppingDistance = 0.0f;
      ASSERT_TRUE(k.agent->SetDestination(k.goal));
      k.length = k.agent->remainingDistance();
      ASSERT_GT(k.length, 45.0f) << "the way winds through the lanes";
    }
    for (int frame = 1; frame <= 3000; ++frame) {
      if (c.during) c.during(w, frame);
      bool walking = false;
      for (Walker& k : walkers)
        if (k.frames < 0) k.agent->SetDestination(k.goal);
      w.scene.Frame(kStep);
      for (Walker& k : walkers) {
        if (k.frames >= 0) continue;
        const glm::vec3 at = k.agent->transform().position();
        if (k.agent->remainingDistance() <= k.agent->stoppingDistance) {
          k.frames = frame;
          continue;
        }
        walking = true;
        k.understated = std::max(k.understated, Across(at, k.goal) - k.agent->remainingDistance());
      }
      if (!walking) break;
    }
    for (const Walker& k : walkers) {
      ASSERT_GT(k.frames, 0) << "arrives";
      EXPECT_LT(Across(k.agent->transform().position(), k.goal), 0.05f) << "at its goal";
      const float seconds = static_cast<float>(k.frames) * kStep;
      const float least = k.length / k.agent->speed;
      EXPECT_GE(seconds, least) << "no walk ends sooner than its length over its speed";
      EXPECT_LE(seconds, least * 1.25f + 1.0f) << "nor much later";
      EXPECT_LT(k.understated, 0.05f) << "the remaining distance runs to the goal, not to a cut";
    }
  }
}

}  // namespace
