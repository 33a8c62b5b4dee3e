#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "agents/go_samewhere_state.h"
#include "support/game_world.h"

namespace {

using test::World;

float Horizontal(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

TEST(Walk, EndsInTheFirstFrameOfArrivalAndFacesTheLookAtLevel) {
  World world;
  auto agent = world.MakeAgent("Customer", false, false, {0, 0, 0});
  engine::GameObject& lamp = world.scene().CreateObject("Lamp");
  lamp.transform().position({4.0f, 5.0f, 6.0f});  // above the agent: no tilt wanted
  auto walk = std::make_shared<game::GoSamewhereState>();
  const glm::vec3 target{4.0f, 0.0f, 2.0f};
  agent.ai->AddOrder(walk, target, &lamp.transform());
  auto after = std::make_shared<test::ProbeState>("after", -1);
  agent.ai->AddOrder(after, {});

  // Arrival seen at the end of one frame ends the walk in the next frame's update, not later.
  std::int64_t arrivalSeen = -1;
  ASSERT_TRUE(world.RunUntil([&] {
    if (after->FrameOf("enter") != -1) return true;
    engine::NavMeshAgent* nav = agent.nav;
    if (arrivalSeen < 0 && agent.ai->activeOrder == walk && nav->isOnNavMesh() &&
        nav->remainingDistance() <= nav->stoppingDistance && !nav->pathPending())
      arrivalSeen = world.scene().frameCount();
    return false;
  }));
  ASSERT_GE(arrivalSeen, 0);
  EXPECT_LE(after->FrameOf("enter") - arrivalSeen, 1);
  const glm::vec3 at = agent.ai->transform().position();
  EXPECT_LT(Horizontal(at, target), 0.2f);
  EXPECT_TRUE(agent.animator->GetBool("Walk") == false);

  const glm::vec3 forward = agent.ai->transform().forward();
  EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
  const glm::vec3 want = glm::normalize(glm::vec3(4.0f - at.x, 0.0f, 6.0f - at.z));
  EXPECT_GT(glm::dot(forward, want), 0.999f);
  EXPECT_FALSE(agent.nav->updatePosition) << "the object stays where it arrived";
}

TEST(Walk, TwoWalksReadTheirOwnTargets) {
  World world;
  auto agent = world.MakeAgent("Customer", false, false, {0, 0, 0});
  auto first = std::make_shared<game::GoSamewhereState>();
  auto second = std::make_shared<game::GoSamewhereState>();
  agent.ai->AddOrder(first, {3, 0, 0});
  agent.ai->AddOrder(second, {-3, 0, 4});
  ASSERT_TRUE(world.RunUntil([&] { return agent.ai->activeOrder == second; }));
  EXPECT_EQ(first->direction, glm::vec3(3, 0, 0));
  EXPECT_EQ(second->direction, glm::vec3(-3, 0, 4));
  EXPECT_TRUE(agent.animator->GetBool("Walk"));
  ASSERT_TRUE(world.RunUntil([&] { return agent.ai->activeOrder == game::IdleState::Instance(); }));
  EXPECT_LT(Horizontal(agent.ai->transform().position(), {-3, 0, 4}), 0.2f);
}

// A walk for which no path can be planned (its target far from any floor) has not arrived: it
// neither ends nor lets the next order start, and keeps trying while it stands.
TEST(Walk, WithNoPathNeverEnds) {
  World world;
  auto agent = world.MakeAgent("Customer", false, false, {0, 0, 0});
  auto walk = std::make_shared<game::GoSamewhereState>();
  agent.ai->AddOrder(walk, {0, 500, 0});
  auto after = std::make_shared<test::ProbeState>("after", -1);
  agent.ai->AddOrder(after, {});
  EXPECT_FALSE(world.RunUntil([&] { return after->FrameOf("enter") != -1; }, 300));
  EXPECT_EQ(agent.ai->activeOrder, walk);
  EXPECT_TRUE(agent.nav->isOnNavMesh());
  EXPECT_FALSE(agent.nav->hasPath());
}

// A waiter at a waiters' station with a pool of three waiting points.
struct Queue {
  World world;
  game::BuildController& station = world.MakeStation("Waiters", true, 3, {0, 0, 8});
  std::vector<std::shared_ptr<game::PointsData>>& points = station.points->points;

  World::Agent Waiter(const std::string& name, glm::vec3 at) {
    auto w = world.MakeAgent(name, true, false, at);
    w.ai->myBuild = &station;
    return w;
  }
};

TEST(Idle, WaiterTakesTheLowestFreePointAndMovesUpOnePerUpdate) {
  Queue q;
  q.points[0]->used = true;
  q.points[1]->used = true;
  auto w = q.Waiter("Waiter", {0, 0, 0});
  q.world.Run(2);
  ASSERT_EQ(w.ai->activeOrder, game::IdleState::Instance());
  EXPECT_EQ(w.ai->myIdlePointId, 2);
  EXPECT_TRUE(q.points[2]->used);
  EXPECT_EQ(q.world.manager->waiter.size(), 1u) << "a waiter turning idle is free for work";

  q.points[1]->used = false;
  q.world.Run(1);
  EXPECT_EQ(w.ai->myIdlePointId, 1);
  EXPECT_TRUE(q.points[1]->used);
  EXPECT_FALSE(q.points[2]->used);

  q.points[0]->used = false;
  q.world.Run(1);
  EXPECT_EQ(w.ai->myIdlePointId, 0);
  EXPECT_FALSE(q.points[1]->used);

  EXPECT_TRUE(w.animator->GetBool("Walk")) << "on its way";
  ASSERT_TRUE(q.world.RunUntil([&] { return !w.animator->GetBool("Walk"); }, 600));
  EXPECT_LT(Horizontal(w.ai->transform().position(), game::PointPosition(*q.points[0])), 0.2f)
      << "the walk flag goes off on arrival";
}

TEST(Idle, NeverMovesUpTwoPointsInOneUpdate) {
  Queue q;
  q.points[0]->used = true;
  q.points[1]->used = true;
  auto w = q.Waiter("Waiter", {0, 0, 0});
  q.world.Run(2);
  ASSERT_EQ(w.ai->myIdlePointId, 2);
  q.points[0]->used = false;
  q.points[1]->used = false;
  q.world.Run(1);
  EXPECT_EQ(w.ai->myIdlePointId, 1);
  q.world.Run(1);
  EXPECT_EQ(w.ai->myIdlePointId, 0);
}

TEST(Idle, AllPointsHeldSharesTheLastWithoutMarkingIt) {
  Queue q;
  for (auto& p : q.points) p->used = true;
  auto w = q.Waiter("Waiter", {0, 0, 0});
  q.world.Run(2);
  EXPECT_EQ(w.ai->myIdlePointId, 2);
  auto idle = std::dynamic_pointer_cast<game::IdleState>(w.ai->stateMachine()->currentState());
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->direction, game::PointPosition(*q.points[2]));
}

TEST(Idle, StationWithoutPointsSendsTheWaiterToAPatrolPoint) {
  World world;
  auto& station = world.MakeStation("Waiters", true, 0, {0, 0, 8});
  auto w = world.MakeAgent("Waiter", true, false, {0, 0, 0});
  w.ai->myBuild = &station;
  w.ai->myIdlePointId = 5;
  world.Run(2);
  auto idle = std::dynamic_pointer_cast<game::IdleState>(w.ai->stateMachine()->currentState());
  ASSERT_NE(idle, nullptr);
  bool patrol = false;
  for (auto& p : world.patrol->points) patrol |= idle->direction == game::PointPosition(*p);
  EXPECT_TRUE(patrol);
  EXPECT_EQ(w.ai->myIdlePointId, 5);
}

TEST(Idle, WaiterLeavingForAJobFreesItsPointAndTheNextMovesUp) {
  Queue q;
  auto first = q.Waiter("First", {0, 0, 0});
  q.world.Run(2);
  auto second = q.Waiter("Second", {1, 0, 0});
  q.world.Run(2);
  ASSERT_EQ(first.ai->myIdlePointId, 0);
  ASSERT_EQ(second.ai->myIdlePointId, 1);

  first.ai->AddOrder(std::make_shared<test::ProbeState>("job", -1), {});
  ASSERT_TRUE(
      q.world.RunUntil([&] { return first.ai->activeOrder != game::IdleState::Instance(); }));
  q.world.Run(1);
  EXPECT_EQ(second.ai->myIdlePointId, 0);
  EXPECT_TRUE(q.points[0]->used);
  EXPECT_FALSE(q.points[1]->used);
}

TEST(Idle, ChefAndCustomerStandStill) {
  World world;
  auto chef = world.MakeAgent("Chef", false, true, {1, 0, 1});
  auto customer = world.MakeAgent("Customer", false, false, {2, 0, 2});
  world.Run(30);
  for (auto* a : {&chef, &customer}) {
    EXPECT_EQ(a->ai->activeOrder, game::IdleState::Instance());
    EXPECT_FALSE(a->animator->GetBool("Walk"));
  }
  EXPECT_LT(Horizontal(chef.ai->transform().position(), {1, 0, 1}), 1e-4f);
  EXPECT_LT(Horizontal(customer.ai->transform().position(), {2, 0, 2}), 1e-4f);
}

}  // namespace

namespace {

TEST(Idle, WaiterOffTheMeshHoldsNoWaitingPointsUntilItIsBack) {
  Queue q;
  q.points[0]->used = true;  // held by the waiters ahead
  q.points[1]->used = true;
  auto w = q.Waiter("Waiter", {0, 0, 0});
  w.drag->drag = true;  // held up: its navigation agent is off
  q.world.Run(10);
  EXPECT_FALSE(q.points[2]->used);
  EXPECT_EQ(w.ai->activeOrder, nullptr);

  q.points[1]->used = false;  // a point ahead frees while it is off the mesh: no move-up
  q.world.Run(5);
  EXPECT_FALSE(q.points[1]->used);
  EXPECT_FALSE(q.points[2]->used);
  EXPECT_TRUE(q.points[0]->used);

  w.drag->drag = false;
  ASSERT_TRUE(
      q.world.RunUntil([&] { return w.ai->activeOrder == game::IdleState::Instance(); }, 10));
  q.world.Run(5);
  EXPECT_EQ(w.ai->myIdlePointId, 1) << "the lowest free point, behind the waiter ahead";
  EXPECT_TRUE(q.points[1]->used);
  EXPECT_FALSE(q.points[2]->used);

  q.points[0]->used = false;  // the waiter ahead leaves
  q.world.Run(1);
  EXPECT_EQ(w.ai->myIdlePointId, 0) << "one point up";
  EXPECT_TRUE(q.points[0]->used);
  EXPECT_FALSE(q.points[1]->used);
  EXPECT_FALSE(q.points[2]->used);
}

// A waiter whose last spell left myIdlePointId on 2 comes back to idle off the mesh: the idle
// states it passes through hold no point, so they neither move up on that old index (clearing the
// point of the waiter standing there) nor leave a point held behind them.
TEST(Idle, OffTheMeshSpellsIgnoreALeftoverPointIndex) {
  Queue q;
  q.points[0]->used = true;  // the waiters ahead
  q.points[2]->used = true;  // the waiter behind, standing on the point this one left
  auto w = q.Waiter("Waiter", {0, 0, 0});
  w.ai->myIdlePointId = 2;
  w.drag->drag = true;  // its navigation agent is off
  q.world.Run(10);
  EXPECT_TRUE(q.points[0]->used);
  EXPECT_FALSE(q.points[1]->used) << "no move-up from a point it does not hold";
  EXPECT_TRUE(q.points[2]->used) << "the other waiter keeps its point";

  w.drag->drag = false;
  ASSERT_TRUE(
      q.world.RunUntil([&] { return w.ai->activeOrder == game::IdleState::Instance(); }, 10));
  q.world.Run(2);
  EXPECT_EQ(w.ai->myIdlePointId, 1);
  EXPECT_TRUE(q.points[1]->used);
  EXPECT_TRUE(q.points[2]->used);

  // Leaving for a job frees exactly the point it took.
  w.ai->AddOrder(std::make_shared<test::ProbeState>("job", -1), {});
  ASSERT_TRUE(q.world.RunUntil([&] { return w.ai->activeOrder != game::IdleState::Instance(); }));
  EXPECT_TRUE(q.points[0]->used);
  EXPECT_FALSE(q.points[1]->used);
  EXPECT_TRUE(q.points[2]->used);
}

// A pickup gives the waiter's point back and clears its work and idle marker, but its idle state
// runs on until it is placed again. That state no longer queues: stepping onto a point that
// frees meanwhile would leave that point held when the waiter turns idle afresh.
TEST(Idle, APickedUpWaiterNoLongerMovesUp) {
  Queue q;
  q.points[0]->used = true;  // the waiter ahead
  auto w = q.Waiter("Waiter", {0, 0, 0});
  q.world.Run(2);
  ASSERT_EQ(w.ai->myIdlePointId, 1);

  q.points[1]->used = false;  // the pickup
  w.ai->activeOrder = nullptr;
  w.ai->Orders.clear();
  w.drag->used = false;
  q.points[0]->used = false;  // the waiter ahead leaves
  q.world.Run(5);
  EXPECT_FALSE(q.points[0]->used);
  EXPECT_FALSE(q.points[1]->used);

  w.drag->used = true;  // placed again
  q.world.Run(2);
  EXPECT_EQ(w.ai->myIdlePointId, 0);
  EXPECT_TRUE(q.points[0]->used);
  EXPECT_FALSE(q.points[1]->used) << "no point left behind";
}

}  // namespace
