/*
 * Walks agents over small levels one fixed step at a time and holds what they report (path,
 * remaining distance, velocity, arrival) against where their objects really stand. The usual order
 * is to place obstacles and agents, call Start so that the mesh covers them, then send a
 * destination and run frames. Walking loops send the same destination again before each frame, so
 * planning must keep an unchanged goal's walk going rather than begin it afresh. The agent and its
 * Transform share the position, and many checks are about who owns it: the walk, the crowd, or a
 * caller who moved the object by hand.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/nav/nav_agent.h"
#include "core/nav/navigation.h"
#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "support/nav_level.h"

using engine::GameObject;
using engine::NavigationSystem;
using engine::NavMeshAgent;
using engine::Scene;
using engine::Transform;

namespace {

using test::Across;
using test::Arrived;
using test::kStep;
using test::Level;

TEST(Navigation, AgentWalksRoundAnObstacleAndArrivesByItsStoppingDistance) {
  Level level;
  level.Obstacle({0, 1, 0}, {10, 2, 0.5f});  // a wall across x = -5 .. 5 at z = 0
  NavMeshAgent& agent = level.Agent({0, 0, -4});
  agent.stoppingDistance = 0.2f;
  level.scene.Start();
  level.scene.Frame(kStep);

  ASSERT_TRUE(agent.isOnNavMesh());
  const glm::vec3 target{0, 0, 4};
  ASSERT_TRUE(agent.SetDestination(target));
  EXPECT_FALSE(agent.pathPending()) << "paths are planned at once";
  // The straight line is 8 m. Round an end at (5, 0) each half is about 6.4 m, so a true way round
  // is over 12 m and 10 tells the two apart.
  EXPECT_GT(agent.remainingDistance(), 10.0f) << "round the wall, not through it";
  bool roundTheEnd = false;
  // Start and goal both have x = 0, so only a corner at a wall end can reach 5.
  for (glm::vec3 corner : agent.path()) roundTheEnd |= std::fabs(corner.x) >= 5.0f;
  EXPECT_TRUE(roundTheEnd);

  Transform& t = agent.transform();
  glm::vec3 last = t.position();
  float fastest = 0.0f;
  int frames = 0;
  for (; frames < 900 && !Arrived(agent); ++frames) {
    agent.SetDestination(target);
    level.scene.Frame(kStep);
    const glm::vec3 now = t.position();
    // Speed is taken from the distance the object covered, not from velocity(), so a jump between
    // two frames shows up even when the agent reports an ordinary speed.
    fastest = std::max(fastest, Across(now, last) / kStep);
    last = now;
    // The first 0.25 is half the wall's thickness, the second a clearance a little under the
    // agent's 0.3 radius. The agent's centre may graze that line but not cross it while beside the
    // wall.
    ASSERT_FALSE(std::fabs(now.x) < 5.0f && std::fabs(now.z) < 0.25f + 0.25f)
        << "inside the wall at frame " << frames;
    // Below this speed the heading means little, and normalizing a zero velocity would give NaN.
    if (glm::length(agent.velocity()) > 1.0f) {
      const glm::vec3 heading = glm::normalize(agent.velocity());
      // The first frames are left out because the agent may still be turning from the way it faced
      // at the start. A dot product of 0.7 allows about 45 degrees between facing and heading,
      // enough for turning at the wall's corners.
      if (frames > 60) {
        EXPECT_GT(glm::dot(t.forward(), heading), 0.7f) << "faces its way";
      }
    }
  }
  EXPECT_LT(frames, 900);
  EXPECT_TRUE(Arrived(agent));
  EXPECT_EQ(level.scene.System<NavigationSystem>().walkerSteps().steered, 0)
      << "nobody to steer round";
  EXPECT_LE(fastest, agent.speed * 1.05f);
  EXPECT_LE(Across(t.position(), target), agent.stoppingDistance + 1e-3f);
  EXPECT_NEAR(t.position().y, 0.0f, 0.02f) << "stands on the floor's top";

  // Arrived, it stays put, and sending the same destination again changes nothing.
  const glm::vec3 stopped = t.position();
  // A caller may go on sending the goal after arrival. Each call must still succeed, yet not set
  // the agent walking again.
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(agent.SetDestination(target));
    level.scene.Frame(kStep);
  }
  EXPECT_TRUE(Arrived(agent));
  EXPECT_LT(glm::distance(t.position(), stopped), 1e-3f);
}

// The early-out comparison must answer as the whole sum does, at the sum itself and one float
// either side of it, on every frame of a walk with corners, and with no path at all.
TEST(Navigation, RemainingDistanceAtMostAnswersAsTheWholeSumDoes) {
  Level level;
  level.Obstacle({0, 1, 0}, {10, 2, 0.5f});
  NavMeshAgent& agent = level.Agent({0, 0, -4});
  level.scene.Start();
  level.scene.Frame(kStep);
  // Takes the full sum afresh at each call and uses it as the reference, so the same probes serve
  // for no path, a path with corners and a finished one.
  auto agrees = [&agent](const char* when) {
    const float sum = agent.remainingDistance();
    // The length of the first leg is where a running sum could first stop early. With fewer than
    // two points there is no leg and the probe falls back to 0.
    const float first =
        agent.path().size() > 1 ? glm::distance(agent.path()[0], agent.path()[1]) : 0.0f;
    // The neighbours made by nextafter catch a comparison that rounds differently or uses < for
    // <=. Infinity must give true for any finite sum; NaN must give false, since sum <= NaN is
    // false.
    const float probes[] = {0.0f,
                            -1.0f,
                            first,
                            std::nextafter(first, 0.0f),
                            sum,
                            std::nextafter(sum, 0.0f),
                            std::nextafter(sum, 1e9f),
                            sum * 0.5f,
                            INFINITY,
                            NAN};
    for (float d : probes)
      ASSERT_EQ(agent.remainingDistanceAtMost(d), sum <= d) << when << ", d = " << d;
  };
  agrees("before any destination");
  ASSERT_TRUE(agent.SetDestination({0, 0, 4}));
  // With only two points the first leg is the whole sum, and stopping early could not differ from
  // summing to the end.
  ASSERT_GT(agent.path().size(), 2u) << "round the wall: a path with corners";
  for (int frame = 0; frame < 600 && !Arrived(agent); ++frame) {
    agrees("walking");
    agent.SetDestination({0, 0, 4});
    level.scene.Frame(kStep);
  }
  agrees("arrived");
  agent.ResetPath();
  agrees("path reset");
}

// With no slack, arrival needs the remaining distance to come down to exactly 0. A walker that
// halted a hair short of its goal would never count as arrived.
TEST(Navigation, StoppingDistanceZeroIsReachedExactly) {
  Level level;
  NavMeshAgent& agent = level.Agent({-3, 0, 0});
  agent.stoppingDistance = 0.0f;
  level.scene.Start();
  const int frames = level.WalkTo(agent, {3, 0, 1});
  ASSERT_GT(frames, 0);
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 0.0f);
  EXPECT_LT(Across(agent.transform().position(), {3, 0, 1}), 0.03f);
}

// Runs both ways of switching off through the same steps. The second pass takes the agent over
// where the first walk ended, near (2, 0, 3), so neither pass relies on a fresh agent.
TEST(Navigation, AgentSwitchedOffIsNotOnTheMeshAndComesBackWhereItStands) {
  Level level;
  NavMeshAgent& agent = level.Agent({-4, 0, -4});
  level.scene.Start();
  level.scene.Frame(kStep);
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({4, 0, 4}));
  // Far too few frames to cross the floor, so the first switch-off catches the agent in mid-walk,
  // with a path and a velocity to lose.
  for (int i = 0; i < 20; ++i) level.scene.Frame(kStep);

  for (bool byObject : {false, true}) {
    SCOPED_TRACE(byObject ? "object inactive" : "component disabled");
    if (byObject)
      agent.gameObject().SetActive(false);
    else
      agent.enabled(false);
    const glm::vec3 before = agent.transform().position();
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    for (int i = 0; i < 30; ++i) level.scene.Frame(kStep);
    // Compared exactly: while the agent is off nothing may write its position, not even a rounding
    // error's worth.
    EXPECT_EQ(agent.transform().position(), before) << "does not move";

    // Moved by hand while off, it goes back on the mesh where it now stands, with no path.
    agent.transform().position({2, 0.3f, -1});
    if (byObject)
      agent.gameObject().SetActive(true);
    else
      agent.enabled(true);
    // Asked before another frame has run, so switching on must itself put the agent back on the
    // mesh.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath()) << "switching off loses the destination";
    level.scene.Frame(kStep);
    EXPECT_LT(Across(agent.transform().position(), {2, 0, -1}), 1e-3f);
    ASSERT_TRUE(agent.SetDestination({2, 0, 3}));
    // A path starting anywhere but z = -1 would have been planned from the place the agent held
    // before it was moved by hand.
    EXPECT_NEAR(agent.path().front().z, -1.0f, 1e-3f) << "plans from where it stands";
    EXPECT_GT(level.WalkTo(agent, {2, 0, 3}), 0);
  }
}

TEST(Navigation, AgentTooFarFromTheMeshIsNotOnItUntilItsObjectIsNear) {
  Level level;
  NavMeshAgent& high = level.Agent({0, 2.5f, 0});  // more than its height above the floor
  NavMeshAgent& wide = level.Agent({11, 0, 0});    // a metre past the floor's edge
  NavMeshAgent& near = level.Agent({0, 1.0f, 3});  // within its height: snapped down
  level.scene.Start();
  EXPECT_FALSE(high.isOnNavMesh());
  EXPECT_FALSE(wide.isOnNavMesh());
  EXPECT_TRUE(near.isOnNavMesh());
  for (int i = 0; i < 10; ++i) level.scene.Frame(kStep);
  EXPECT_EQ(high.transform().position(), glm::vec3(0, 2.5f, 0)) << "off the mesh: not moved";
  EXPECT_NEAR(near.transform().position().y, 0.0f, 0.02f);

  // No frame runs between the move and the question, so an agent that failed to get on the mesh at
  // Start has to be tried again from its object's present place.
  high.transform().position({0, 0.5f, 0});
  EXPECT_TRUE(high.isOnNavMesh());
}

TEST(Navigation, AgentThatDoesNotMoveItsObjectFollowsWhereTheObjectIsPlaced) {
  Level level;
  NavMeshAgent& agent = level.Agent({-5, 0, -5});
  level.scene.Start();
  level.scene.Frame(kStep);
  const glm::vec3 target{5, 0, 5};
  ASSERT_TRUE(agent.SetDestination(target));
  for (int i = 0; i < 30; ++i) level.scene.Frame(kStep);

  // Cleared in mid-walk, so the agent has a live path and speed that must no longer reach the
  // object.
  agent.updatePosition = false;
  agent.updateRotation = false;
  Transform& t = agent.transform();
  const glm::vec3 placed{-4, 0, 4};
  const glm::quat turned = engine::EulerToQuat({0, 123, 0});
  t.position(placed);
  t.rotation(turned);
  for (int i = 0; i < 60; ++i) {
    agent.SetDestination(target);  // still plans, from where the object is
    level.scene.Frame(kStep);
  }
  EXPECT_EQ(t.position(), placed);
  // Compares the directions the two rotations turn forward into, because a quaternion and its
  // negative are the same turn and would differ component by component.
  EXPECT_LT(glm::distance(t.rotation() * glm::vec3(0, 0, 1), turned * glm::vec3(0, 0, 1)), 1e-5f);
  EXPECT_FALSE(Arrived(agent));
  ASSERT_FALSE(agent.path().empty());
  EXPECT_LT(Across(agent.path().front(), placed), 1e-3f);
  // Nothing stands between (-4, 0, 4) and (5, 0, 5), so the distance left is the straight one,
  // about 9.06 m. A distance kept from the old walk would not match it.
  EXPECT_NEAR(agent.remainingDistance(), glm::distance(placed, target), 0.05f);

  agent.updatePosition = true;
  agent.updateRotation = true;
  level.scene.Frame(kStep);
  // Given back its object, the agent may move it by one frame's walk at most, with 1% for
  // rounding. Anything more means it jumped to a position it had kept for itself.
  EXPECT_LT(Across(t.position(), placed), agent.speed * kStep * 1.01f) << "goes on from there";
  EXPECT_GT(level.WalkTo(agent, target), 0);
}

// A walk ends with the agent no longer moving its object, as every walk of the game does; the
// next walk begins where the last one ended, not where the agent started from.
TEST(Navigation, AgentStoppedAfterAWalkStartsTheNextFromWhereItArrived) {
  Level level;
  NavMeshAgent& agent = level.Agent({-5, 0, -5});
  agent.stoppingDistance = 0.1f;
  level.scene.Start();
  level.scene.Frame(kStep);
  // Three legs along the sides of a square, each ending far from where the agent first stood, so a
  // stale start shows as metres and not as noise.
  for (const glm::vec3 target : {glm::vec3{5, 0, -5}, glm::vec3{5, 0, 5}, glm::vec3{-5, 0, 5}}) {
    agent.updatePosition = true;
    ASSERT_GT(level.WalkTo(agent, target), 0);
    agent.updatePosition = false;
    // Time for the agent's own position and its object's to drift apart while it does not move the
    // object; the next path must start from the object.
    for (int i = 0; i < 10; ++i) level.scene.Frame(kStep);
    const glm::vec3 arrived = agent.transform().position();
    EXPECT_LT(Across(arrived, target), 0.2f);
    agent.updatePosition = true;
    ASSERT_TRUE(agent.SetDestination(target + glm::vec3(0, 0, 1)));
    EXPECT_LT(Across(agent.path().front(), arrived), 1e-3f) << "the path starts where it stands";
    level.scene.Frame(kStep);
    EXPECT_LT(Across(agent.transform().position(), arrived), agent.speed * kStep * 1.01f);
  }
}

// A target ringed by agents that stand still, too close together to pass and too far from the
// target to be taken for its end: the walker gets as near as it can and arrives there, a few
// seconds after it stopped getting nearer, rather than pushing for ever.
// Held up for good by others (a ring round its goal, or a fast waiter pinned to a table's edge
// by the guest seated there, as in the demo), a walker does not stop a walk's length short,
// where its remaining distance would read as arrived: it passes through and arrives.
TEST(Navigation, WalkerHeldUpForGoodPassesThroughAndArrives) {
  struct Case {
    const char* what;
    std::vector<glm::vec3> standing;
    bool seated;  // a table top south of the one standing, who is placed by hand
    glm::vec3 from, target;
  };
  const glm::vec3 ringAt{3, 0, 0};
  // Neighbours in this ring stand 0.75 * sqrt(2), about 1.06 m, apart. Less two radii of 0.3 that
  // leaves a gap of 0.46 m, too narrow for a walker 0.6 m wide.
  const Case cases[] = {
      {"a ring round the goal",
       {ringAt + glm::vec3{0.75f, 0, 0}, ringAt + glm::vec3{-0.75f, 0, 0},
        ringAt + glm::vec3{0, 0, 0.75f}, ringAt + glm::vec3{0, 0, -0.75f}},
       false,
       {-5, 0, 0},
       ringAt},
      {"seated by a table", {{0, 0, 1.05f}}, true, {-2.85f, 0, 0.19f}, {5.4f, 0, 2.05f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level level;
    std::vector<NavMeshAgent*> standing;
    for (const glm::vec3 at : c.standing) standing.push_back(&level.Agent(at));
    NavMeshAgent& walker = level.Agent(c.from);
    walker.stoppingDistance = 0.1f;
    if (c.seated) {
      // The table ends at z = 0.55 and the seated agent stands at 1.05. The straight way crosses x
      // = 0 at z of about 0.83, right between them, so the walker is led into a gap it does not
      // fit.
      level.Obstacle({0, 0.39f, 0}, {1.1f, 0.78f, 1.1f});
      level.scene.CreateObject("Settings").AddComponent<engine::NavMeshSettings>().cellSize = 0.15f;
      // Nothing can push this one aside: its object stays where it was placed, however hard the
      // walker presses.
      standing.front()->updatePosition = false;
      walker.stoppingDistance = 0.35f;
      walker.speed = 6.0f;
      walker.acceleration = 16.0f;
    }
    level.scene.Start();
    level.scene.Frame(kStep);
    int frames = -1;
    for (int frame = 1; frame <= 60 * 30 && frames < 0; ++frame) {
      walker.SetDestination(c.target);
      level.scene.Frame(kStep);
      if (Arrived(walker)) frames = frame;
    }
    ASSERT_GT(frames, 0) << "the walk ends";
    // Arrived goes by what the agent reports; this measures the real distance, so a walk given up
    // early cannot pass as finished.
    EXPECT_LE(Across(walker.transform().position(), c.target), walker.stoppingDistance + 1e-3f)
        << "taken for arrived short of its goal";
    // The straight line's time at full speed is the least a walk can take. The seated case is
    // about 8.46 m at 6 m/s, or 1.4 s, so being held up, passing and braking must fit in 5 s more.
    const float walkTime = Across(c.from, c.target) / walker.speed;
    EXPECT_LT(static_cast<float>(frames) * kStep, walkTime + 5.0f);
    for (NavMeshAgent* other : standing) EXPECT_FALSE(other->hasPath());
  }
}

TEST(Navigation, AgentsSentToOnePointBothArriveWithoutOverlapping) {
  Level level;
  NavMeshAgent& a = level.Agent({-4, 0, 0});
  NavMeshAgent& b = level.Agent({4, 0, 0.2f});
  NavMeshAgent& c = level.Agent({0, 0, -5});
  // Agents whose centres must keep about 0.6 m apart cannot all be within 0.1 m of one point, so
  // some have to count as arrived without reaching it.
  for (NavMeshAgent* agent : {&a, &b, &c}) agent->stoppingDistance = 0.1f;
  level.scene.Start();
  const glm::vec3 target{0, 0, 2};
  bool all = false;
  int frames = 0;
  for (; frames < 1200 && !all; ++frames) {
    all = true;
    for (NavMeshAgent* agent : {&a, &b, &c}) {
      agent->SetDestination(target);
      // hasPath is asked as well because an agent without a path has a remaining distance of 0 and
      // would look arrived.
      all &= agent->hasPath() && Arrived(*agent);
    }
    level.scene.Frame(kStep);
  }
  ASSERT_TRUE(all) << "not all arrived within " << frames << " frames";

  // They stay arrived while the walk keeps sending the destination, and end apart.
  for (int i = 0; i < 120; ++i) {
    // The goal is sent again to agents crowded round it; one that planned afresh and pushed for
    // the point would lose its arrival here.
    for (NavMeshAgent* agent : {&a, &b, &c}) {
      agent->SetDestination(target);
      ASSERT_TRUE(Arrived(*agent)) << "frame " << i;
    }
    level.scene.Frame(kStep);
  }
  const glm::vec3 pa = a.transform().position(), pb = b.transform().position(),
                  pc = c.transform().position();
  // Lets the crowd press two agents together by a tenth: with radii of 0.3, centres may come to
  // 0.54 m instead of 0.6.
  const float apart = (a.radius + b.radius) * 0.9f;
  EXPECT_GE(Across(pa, pb), apart);
  EXPECT_GE(Across(pa, pc), apart);
  EXPECT_GE(Across(pb, pc), apart);
  // Crowded round the point: each stopped on reaching it or on meeting one that had.
  EXPECT_LT(std::max({Across(pa, target), Across(pb, target), Across(pc, target)}), 1.0f);
}

// Walkers with nobody near walk their path outside the crowd; these check the hand-over both ways.
TEST(Navigation, WalkersMeetingHeadOnSteerRoundEachOtherAndBothArrive) {
  Level level;
  NavMeshAgent& a = level.Agent({-6, 0, 0});
  // Only 0.05 m off the other's line, far less than the two radii together, so they cannot pass
  // without steering.
  NavMeshAgent& b = level.Agent({6, 0, 0.05f});
  level.scene.Start();
  float closest = 1e9f;
  bool both = false;
  for (int frame = 0; frame < 900 && !both; ++frame) {
    a.SetDestination({6, 0, 0});
    b.SetDestination({-6, 0, 0});
    level.scene.Frame(kStep);
    closest = std::min(closest, Across(a.transform().position(), b.transform().position()));
    both = a.hasPath() && Arrived(a) && b.hasPath() && Arrived(b);
  }
  EXPECT_TRUE(both);
  EXPECT_GE(closest, (a.radius + b.radius) * 0.9f) << "they passed through each other";
  const NavigationSystem::WalkerSteps steps = level.scene.System<NavigationSystem>().walkerSteps();
  EXPECT_GT(steps.alone, 0) << "apart, each walks on its own";
  EXPECT_GT(steps.steered, 0) << "meeting, the crowd steers them round each other";
}

TEST(Navigation, WalkerSentElsewhereAfterTurningACornerPlansFromWhereItStands) {
  Level level;
  level.Obstacle({0, 1, 0}, {10, 2, 0.5f});  // a wall across x = -5 .. 5 at z = 0
  NavMeshAgent& agent = level.Agent({0, 0, -4});
  level.scene.Start();
  Transform& t = agent.transform();
  // Round the wall's end, until it is past it on the far side.
  int frames = 0;
  // Leaves the loop only once the agent is beyond the wall, whose far face is at z = 0.25, with
  // its first walk still unfinished.
  for (; frames < 900 && t.position().z < 1.0f; ++frames) {
    agent.SetDestination({0, 0, 4});
    level.scene.Frame(kStep);
  }
  ASSERT_GE(t.position().z, 1.0f);
  const glm::vec3 there = t.position();
  const glm::vec3 next{there.x, 0, 6};  // straight on, away from the wall
  ASSERT_TRUE(agent.SetDestination(next));
  ASSERT_FALSE(agent.path().empty());
  EXPECT_LT(Across(agent.path().front(), there), 0.05f);
  // From beyond the wall the new goal is at most about 5 m straight ahead. A plan made from the
  // old start at z = -4 would lead round the wall again and be far longer.
  EXPECT_LT(agent.remainingDistance(), Across(there, next) + 0.1f)
      << "planned from where it set out, back round the wall";
  ASSERT_GT(level.WalkTo(agent, next), 0);
  EXPECT_LE(Across(t.position(), next), agent.stoppingDistance + 1e-3f);
}

TEST(Navigation, StandingAgentsInTheWayArePassedNotTakenForTheEnd) {
  Level level;
  NavMeshAgent& walker = level.Agent({-4, 0, 0});
  NavMeshAgent& idle = level.Agent({0, 0, 0});       // stands on the straight line
  NavMeshAgent& seated = level.Agent({2, 0, 0.1f});  // placed by hand, does not move
  seated.updatePosition = false;
  level.scene.Start();
  const glm::vec3 target{4, 0, 0};
  ASSERT_GT(level.WalkTo(walker, target), 0);
  // Measured to the goal itself, since stopping against either of the two standing agents would
  // leave the walker 2 m or more short.
  EXPECT_LE(Across(walker.transform().position(), target), walker.stoppingDistance + 1e-3f);
  EXPECT_EQ(seated.transform().position(), glm::vec3(2, 0, 0.1f));
  EXPECT_TRUE(idle.isOnNavMesh());
}

TEST(Navigation, DestinationOffTheMeshGoesToTheNearestReachablePoint) {
  Level level;
  level.Obstacle({0, 1, 5}, {4, 2, 4});                     // a block x -2..2, z 3..7
  GameObject& island = level.scene.CreateObject("Island");  // x 12..16, cut off by a gap
  island.transform().localScale({4, 1, 4});
  island.transform().position({14, -0.5f, 0});
  island.AddComponent<engine::NavMeshFloor>();
  NavMeshAgent& agent = level.Agent({0, 0, -5});
  agent.stoppingDistance = 0.05f;
  level.scene.Start();
  struct Case {
    const char* name;
    glm::vec3 target;
    glm::vec3 expected;
  };
  // The floor ends at 10; walkable space ends an agent radius (0.3) short of it and of the block.
  const Case cases[] = {
      {"past the floor's edge", {30, 0, 0}, {9.7f, 0, 0}},
      {"above the floor", {-3, 6, 1}, {-3, 0, 1}},
      {"inside the block", {0, 1, 3.5f}, {0, 0, 2.7f}},
      {"on an island out of reach", {14, 0, 0}, {9.7f, 0, 0}},
  };
  // One agent runs through the cases in turn, each walk starting where the last one ended.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(agent.SetDestination(c.target));
    // destination() gives the point the agent will really go to, not the one asked for. For the
    // block, z = 3.5 lies nearest the face at z = 3, and one radius off that is 2.7.
    EXPECT_LT(glm::distance(agent.destination(), c.expected), 0.12f)
        << agent.destination().x << " " << agent.destination().y << " " << agent.destination().z;
    ASSERT_GT(level.WalkTo(agent, c.target), 0);
    // Wider than the check above because two errors add up: 0.12 for the chosen point and 0.05 for
    // the stopping distance.
    EXPECT_LT(glm::distance(agent.transform().position(), c.expected), 0.2f);
  }
}

TEST(Navigation, SceneWithoutFloorHasNoMeshAndItsAgentsAreNeverOnIt) {
  Level level(false);
  level.Obstacle({0, 0, 0}, {2, 2, 2});
  GameObject& box = level.scene.CreateObject("Ground");  // a collider alone is not a floor
  box.AddComponent<engine::BoxCollider>().size = {20, 1, 20};
  NavMeshAgent& agent = level.Agent({3, 0.5f, 3});
  level.scene.Start();
  for (int i = 0; i < 10; ++i) {
    // Asked on every frame, so that neither the queries nor the steps come to make a mesh out of
    // an obstacle and a bare collider.
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({-3, 0.5f, -3}));
    level.scene.Frame(kStep);
  }
  EXPECT_FALSE(level.navigation().hasMesh());
  EXPECT_EQ(agent.transform().position(), glm::vec3(3, 0.5f, 3));
  EXPECT_TRUE(level.navigation().DebugLines().empty());
}

TEST(Navigation, FloorAndObstacleBoxesComeFromCollidersTurnedWithTheirObjects) {
  Level level(false);
  GameObject& floor = level.scene.CreateObject("Floor");
  floor.transform().position({0, 2, 0});  // a collider 10 x 10, top at y = 2.25
  floor.AddComponent<engine::BoxCollider>().size = {10, 0.5f, 10};
  floor.AddComponent<engine::NavMeshFloor>();
  // A 6 m long bar turned a quarter round: it lies along x.
  GameObject& bar = level.scene.CreateObject("Bar");
  // The bar is 1 m high, so its underside rests on the floor's top at 2.25. Turned, it covers x =
  // -3 .. 3 and z = -0.5 .. 0.5.
  bar.transform().position({0, 2.75f, 0});
  bar.transform().eulerAngles({0, 90, 0});
  bar.AddComponent<engine::BoxCollider>().size = {1, 1, 6};
  bar.AddComponent<engine::NavMeshObstacle>();
  level.scene.Start();

  NavigationSystem& nav = level.navigation();
  // How far from the asked point a place on the mesh may be, along each axis. Under the bar the
  // nearest walkable spot is about 0.5 + 0.3 = 0.8 m away, beyond this reach.
  const glm::vec3 probe(0.5f, 0.5f, 0.5f);
  auto on = nav.SamplePosition({-4, 2.25f, 4}, probe);
  ASSERT_TRUE(on);
  EXPECT_NEAR(on->y, 2.25f, 0.02f);
  // This point and the next swap their answers if the bar's turn is ignored: unturned, it would
  // leave x = 2.5 free and cover z = 2.
  EXPECT_FALSE(nav.SamplePosition({2.5f, 2.25f, 0}, probe)) << "under the bar";
  EXPECT_TRUE(nav.SamplePosition({0, 2.25f, 2.0f}, probe)) << "beside the bar";
  EXPECT_FALSE(nav.SamplePosition({0, 0.0f, 3.5f}, probe)) << "below the floor";

  const auto path = nav.FindPath({0, 2.25f, -3}, {0, 2.25f, 3});
  ASSERT_GE(path.size(), 3u);
  bool round = false;
  for (glm::vec3 corner : path) round |= std::fabs(corner.x) >= 3.0f;
  EXPECT_TRUE(round) << "the path goes round the bar's ends";
}

TEST(Navigation, SwitchingAnObstacleOnRebuildsTheMeshAndWalkersGoRound) {
  Level level;
  GameObject& wall = level.Obstacle({0, 1, 0}, {12, 2, 0.5f});
  // Off before Start, so the first mesh is built without the wall and the first path runs straight
  // through its place.
  wall.SetActive(false);
  NavMeshAgent& agent = level.Agent({0, 0, -3});
  level.scene.Start();
  ASSERT_TRUE(agent.SetDestination({0, 0, 3}));
  EXPECT_NEAR(agent.remainingDistance(), 6.0f, 0.05f);

  wall.SetActive(true);  // a table bought mid-walk
  // A single frame has to be enough both to rebuild the mesh and to plan the walk again over it.
  level.scene.Frame(kStep);
  EXPECT_TRUE(agent.hasPath()) << "the walk goes on over the new mesh";
  // Half the way round is from (0, -3) to the wall's end at x = 6, about 6.6 m, so the whole is
  // over 13 m against 6 m before.
  EXPECT_GT(agent.remainingDistance(), 12.0f);
  EXPECT_GT(level.WalkTo(agent, {0, 0, 3}), 0);
}

TEST(Navigation, WalkersKeepTheirPathsWhenMoreAgentsThanTheCrowdHeldJoin) {
  Level level;
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 40; ++i)
    agents.push_back(
        &level.Agent({-8.0f + 0.8f * static_cast<float>(i % 20), 0, i < 20 ? -8.0f : 8.0f}));
  // The second row is off at Start, so the crowd begins with the first twenty only and has to take
  // in as many again in mid-walk.
  for (int i = 20; i < 40; ++i) agents[static_cast<std::size_t>(i)]->enabled(false);
  level.scene.Start();
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(agents[static_cast<std::size_t>(i)]->SetDestination(
        {-8.0f + 0.8f * static_cast<float>(i), 0, 0}));
  for (int i = 0; i < 10; ++i) level.scene.Frame(kStep);
  for (int i = 20; i < 40; ++i) agents[static_cast<std::size_t>(i)]->enabled(true);
  for (int i = 0; i < 20; ++i) level.scene.Frame(kStep);
  int walking = 0, onMesh = 0;
  for (NavMeshAgent* a : agents) {
    onMesh += a->isOnNavMesh() ? 1 : 0;
    // The condition groups as (hasPath and fast enough) ? 1 : 0. Speed is asked too, since an
    // agent that kept its path but lost its motion is not walking.
    walking += a->hasPath() && glm::length(a->velocity()) > 1.0f ? 1 : 0;
  }
  EXPECT_EQ(onMesh, 40);
  // Exactly twenty: the first row must still be on its 8 m way, and those who joined were given no
  // destination.
  EXPECT_EQ(walking, 20);
}

TEST(Navigation, WarpAndResetPath) {
  Level level;
  NavMeshAgent& agent = level.Agent({0, 0, 0});
  level.scene.Start();
  ASSERT_TRUE(agent.SetDestination({5, 0, 5}));
  // The height of 0.2 is dropped as well: the agent lands on the floor at y = 0, without the path
  // it had.
  ASSERT_TRUE(agent.Warp({-6, 0.2f, 2}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(glm::distance(agent.transform().position(), {-6, 0, 2}), 0.02f);
  EXPECT_FALSE(agent.Warp({30, 0, 0})) << "nowhere near the mesh";

  ASSERT_TRUE(agent.SetDestination({5, 0, 5}));
  for (int i = 0; i < 10; ++i) level.scene.Frame(kStep);
  agent.ResetPath();
  // The path is gone at once, although the agent still has speed to lose over the next frames.
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 0.0f);
  const glm::vec3 here = agent.transform().position();
  for (int i = 0; i < 30; ++i) level.scene.Frame(kStep);
  EXPECT_LT(glm::distance(agent.transform().position(), here), 0.5f) << "brakes, then stands";
  EXPECT_LT(glm::length(agent.velocity()), 1e-3f);
}

TEST(Navigation, DebugLinesShowTheMeshAndEachPath) {
  Level level;
  level.Obstacle({0, 1, 0}, {4, 2, 4});
  NavMeshAgent& agent = level.Agent({-6, 0, -6});
  level.scene.Start();
  // Counted before any destination is set, so that whatever is added later belongs to the path.
  const std::size_t meshOnly = engine::NavigationDebugLines(level.scene).size();
  EXPECT_GE(meshOnly, 8u) << "outer edges of the floor and round the block at least";
  ASSERT_TRUE(agent.SetDestination({6, 0, 6}));
  const auto lines = engine::NavigationDebugLines(level.scene);
  // A path of n points is drawn as n - 1 segments, and planning it must leave the mesh's own lines
  // as they were.
  EXPECT_EQ(lines.size(), meshOnly + agent.path().size() - 1);
}

}  // namespace
