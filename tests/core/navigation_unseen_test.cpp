// Standing agents that no walker can see are left out of the crowd's step: the walkers must move
// exactly as when the crowd steps everyone, and an agent left out must walk once it is sent.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/nav/nav_agent.h"
#include "core/nav/navigation.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "support/nav_level.h"

using engine::GameObject;
using engine::NavigationSystem;
using engine::NavMeshAgent;
using engine::Scene;

namespace {

using test::Across;
using test::kStep;

bool SameBits(glm::vec3 a, glm::vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A 20 x 20 m floor with standing agents spread over it every 2.5 m, and walkers crossing it
// between them, back and forth, so that they meet one another and pass the standing ones.
struct Crowd : test::Level {
  std::vector<NavMeshAgent*> standing, walkers;
  std::vector<glm::vec3> from, to;

  // walkers: how many cross, from ends spread round the floor's edge to the opposite side.
  Crowd(bool leaveOut, int walkerCount) {
    for (int x = -3; x <= 3; ++x)
      for (int z = -3; z <= 3; ++z) standing.push_back(&Agent({x * 2.5f, 0, z * 2.5f}));
    for (int i = 0; i < walkerCount; ++i) {
      const float along = -7.0f + 14.0f * static_cast<float>(i / 2) / 6.0f + 0.3f * (i % 3);
      const glm::vec3 start = i % 2 ? glm::vec3(along, 0, -8.5f) : glm::vec3(-8.5f, 0, along);
      const glm::vec3 end =
          i % 2 ? glm::vec3(-along * 0.8f, 0, 8.5f) : glm::vec3(8.5f, 0, -along * 0.8f);
      walkers.push_back(&Agent(start));
      from.push_back(start);
      to.push_back(end);
    }
    scene.System<NavigationSystem>().LeaveOutUnseenAgents(leaveOut);
    scene.Start();
  }

  // Each walker heads for its far end, and back once it has arrived there.
  void Frame() {
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      NavMeshAgent& w = *walkers[i];
      if (w.hasPath() && w.remainingDistance() <= w.stoppingDistance) std::swap(from[i], to[i]);
      w.SetDestination(to[i]);
    }
    scene.Frame(kStep);
  }
};

// A few walkers, each standing agent checked against each of their queries; many, against a
// map of the cells that their queries look at.
TEST(NavigationUnseen, WalkersMoveBitForBitAsWhenTheCrowdStepsEveryone) {
  for (const int walkerCount : {4, 14}) {
    SCOPED_TRACE(walkerCount);
    Crowd with(true, walkerCount), without(false, walkerCount);
    float nearestStanding = 1e9f;
    for (int frame = 0; frame < 900; ++frame) {
      with.Frame();
      without.Frame();
      for (std::size_t i = 0; i < with.walkers.size(); ++i) {
        const glm::vec3 a = with.walkers[i]->transform().position();
        const glm::vec3 b = without.walkers[i]->transform().position();
        ASSERT_TRUE(SameBits(a, b)) << "walker " << i << " frame " << frame << ": " << a.x << ","
                                    << a.z << " against " << b.x << "," << b.z;
        for (const NavMeshAgent* s : with.standing)
          nearestStanding = std::min(nearestStanding, Across(a, s->transform().position()));
      }
      for (std::size_t i = 0; i < with.standing.size(); ++i)
        ASSERT_TRUE(SameBits(with.standing[i]->transform().position(),
                             without.standing[i]->transform().position()))
            << "standing agent " << i << " frame " << frame;
    }
    // The walkers did pass close by standing agents: their steering round them was compared.
    EXPECT_LT(nearestStanding, 1.0f);
  }
}

TEST(NavigationUnseen, AgentLeftOutWhileStandingWalksWhenSent) {
  Crowd crowd(true, 4);
  // Far from every walker's way for these frames, the corner agent is left out of the steps.
  for (int frame = 0; frame < 60; ++frame) crowd.Frame();
  NavMeshAgent& corner = *crowd.standing.front();  // at (-7.5, -7.5)
  const glm::vec3 target{1.2f, 0, 0.6f};           // among the walkers
  int frame = 0;
  for (; frame < 1200; ++frame) {
    corner.SetDestination(target);
    crowd.Frame();
    if (corner.hasPath() && corner.remainingDistance() <= corner.stoppingDistance) break;
  }
  ASSERT_LT(frame, 1200) << "never arrived";
  EXPECT_LT(Across(corner.transform().position(), target), 1.0f);
}

}  // namespace
