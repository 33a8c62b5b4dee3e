/*
 * Checks when an agent starts, finishes and idles between queued orders, by running a small world
 * frame by frame and comparing the frame numbers that probe states record. A probe's second
 * argument is the number of updates after which it reports done; with -1 it stays active. The
 * later tests turn to the agent's station, the waiter's ground check, look-at targets and patrol
 * points.
 */
#include <memory>

#include <gtest/gtest.h>

#include "support/game_world.h"

namespace {

using test::ProbeState;
using test::World;

TEST(Agent, QueuedOrdersRunBackToBackThenIdle) {
  World world;
  auto agent = world.MakeAgent("Customer", false, false, {0, 0, 0});
  auto a = std::make_shared<ProbeState>("a", 3);
  auto b = std::make_shared<ProbeState>("b", 2);
  auto c = std::make_shared<ProbeState>("c", 4);
  agent.ai->AddOrder(a, {});
  agent.ai->AddOrder(b, {});
  agent.ai->AddOrder(c, {});
  EXPECT_EQ(a->FrameOf("enter"), -1) << "nothing starts at AddOrder";

  // The probes need 3 + 2 + 4 = 9 updates, so 15 frames leave room for the start and for idle to
  // follow c.
  world.Run(15);
  EXPECT_EQ(b->FrameOf("enter"), a->FrameOf("done"));
  EXPECT_EQ(c->FrameOf("enter"), b->FrameOf("done"));
  EXPECT_EQ(b->FrameOf("update"), b->FrameOf("enter") + 1);
  EXPECT_TRUE(b->enteredAtFront);
  EXPECT_EQ(b->activeAtEnter, nullptr) << "between orders activeOrder is none";
  EXPECT_EQ(a->updates, 3);
  EXPECT_EQ(c->updates, 4);
  EXPECT_TRUE(agent.ai->Orders.empty());
  ASSERT_NE(c->FrameOf("exit"), -1);
  EXPECT_EQ(c->FrameOf("exit"), c->FrameOf("done")) << "idle is entered as c reports done";
  EXPECT_NE(dynamic_cast<game::IdleState*>(agent.ai->stateMachine()->currentState().get()),
            nullptr);
  EXPECT_EQ(agent.ai->activeOrder, game::IdleState::Instance());
}

TEST(Agent, IdleAgentStartsANewOrderAtItsNextPoll) {
  World world;
  auto agent = world.MakeAgent("Customer", false, false, {0, 0, 0});
  world.Run(30);
  ASSERT_EQ(agent.ai->activeOrder, game::IdleState::Instance());

  // Wait for a poll to happen, then queue the order just after it.
  float before = agent.ai->waitingTimer();
  // The timer counts down and jumps up when a poll resets it, so a rise between neighbouring
  // frames marks the poll. That is why before moves along on every call: against a fixed starting
  // value a reset could go unnoticed.
  ASSERT_TRUE(world.RunUntil([&] {
    const bool polled = agent.ai->waitingTimer() > before;
    before = agent.ai->waitingTimer();
    return polled;
  }));
  const std::int64_t pollFrame = world.scene().frameCount();
  auto order = std::make_shared<ProbeState>("order", -1);
  agent.ai->AddOrder(order, {});
  world.Run(20);
  ASSERT_NE(order->FrameOf("enter"), -1);
  // Polls are a little more than 0.2 s apart: the countdown must reach zero first.
  const float waited = static_cast<float>(order->FrameOf("enter") - pollFrame) * test::kFrame;
  EXPECT_GT(waited, 0.2f);
  // The wait is a whole number of frames, so the limit leaves two and a half frames of slack for
  // the countdown to run out.
  EXPECT_LE(waited, 0.2f + 2.5f * test::kFrame);
  EXPECT_TRUE(order->enteredAtFront);
  // An order that ends idling still sees the idle marker as it enters, unlike one that follows
  // another order and finds none.
  EXPECT_EQ(order->activeAtEnter, game::IdleState::Instance());
  EXPECT_EQ(agent.ai->activeOrder, order);
}

TEST(Agent, NotPlacedAgentNeitherStartsNorIdlesButKeepsUpdating) {
  World world;
  auto agent = world.MakeAgent("Chef", false, true, {0, 0, 0});
  auto running = std::make_shared<ProbeState>("running", 10);
  auto next = std::make_shared<ProbeState>("next", -1);
  agent.ai->AddOrder(running, {});
  world.Run(3);
  ASSERT_EQ(agent.ai->activeOrder, running);
  // From here the agent counts as not placed. When the running probe reports done, activeOrder is
  // cleared but no state replaces it, so its updates pass 10 within the 20 frames.
  agent.drag->used = false;
  agent.ai->AddOrder(next, {});
  world.Run(20);
  EXPECT_GT(running->updates, 10) << "the current state keeps running, even after it is done";
  EXPECT_EQ(next->FrameOf("enter"), -1);
  EXPECT_EQ(agent.ai->activeOrder, nullptr);
  EXPECT_EQ(agent.ai->stateMachine()->currentState(), running) << "no idle either";

  agent.drag->used = true;
  // With activeOrder none there is no idle poll to wait out, so a single frame is enough.
  world.Run(1);
  EXPECT_NE(next->FrameOf("enter"), -1);
}

TEST(Agent, UnplacedBeforeFirstOrderNeverStarts) {
  World world;
  auto agent = world.MakeAgent("Waiter", false, false, {0, 0, 0});
  agent.drag->used = false;
  auto order = std::make_shared<ProbeState>("order", 1);
  agent.ai->AddOrder(order, {});
  world.Run(10);
  EXPECT_EQ(order->FrameOf("enter"), -1);
  EXPECT_EQ(agent.ai->stateMachine()->currentState(), nullptr);
}

TEST(Agent, IdleOffTheMeshEntersAFreshIdleStateEachFrame) {
  World world;
  // Far outside the floor: the navigation agent is not on the mesh.
  auto agent = world.MakeAgent("Customer", false, false, {100, 0, 100});
  world.Run(2);
  // Holding the old state keeps it alive, so a new one cannot reuse its address and the pointer
  // comparison below is reliable.
  auto first = agent.ai->stateMachine()->currentState();
  world.Run(1);
  EXPECT_NE(agent.ai->stateMachine()->currentState(), first);
  EXPECT_EQ(agent.ai->activeOrder, nullptr);
}

TEST(Agent, OrderIsDoneWithEmptyQueueRejoinsTheStationOnce) {
  World world;
  auto& station = world.MakeStation("Kitchen", false, 2, {0, 0, 3});
  auto agent = world.MakeAgent("Chef", false, true, {0, 0, 0});
  agent.ai->myBuild = &station;
  agent.ai->AddOrder(std::make_shared<ProbeState>("a", 2), {});
  world.Run(10);
  // The test sets only myBuild, so the entry in myStaff comes from the run itself. The order needs
  // 2 of the 10 frames; the idle frames after it would show a repeated entry.
  ASSERT_EQ(station.myStaff.size(), 1u);
  EXPECT_EQ(station.myStaff[0].Get(), agent.ai);
}

TEST(Agent, WaiterGroundCheckSwitchesItsNavigationAgent) {
  World world;
  auto waiter = world.MakeAgent("Waiter", true, false, {0, 0.2f, 0});
  world.Run(2);
  EXPECT_TRUE(waiter.nav->enabled()) << "ground below, not dragged";

  // The height stays within reach of the ground, so the drag flag alone switches the navigation
  // agent off.
  waiter.drag->drag = true;
  world.Run(1);
  EXPECT_FALSE(waiter.nav->enabled()) << "being dragged";

  waiter.drag->drag = false;
  world.Run(1);
  EXPECT_TRUE(waiter.nav->enabled());

  waiter.ai->transform().position({0, 3.0f, 0});  // the ray of 1 unit no longer reaches
  world.Run(1);
  EXPECT_FALSE(waiter.nav->enabled());
}

TEST(Agent, AddOrderStoresNoneForALookAtThatIsGone) {
  World world;
  auto agent = world.MakeAgent("Customer", false, false, {0, 0, 0});
  engine::GameObject& mark = world.scene().CreateObject("Mark");
  world.Start();
  engine::Ref<engine::Transform> t = &mark.transform();
  world.scene().Destroy(mark);  // outside a frame: at once
  agent.ai->AddOrder(std::make_shared<ProbeState>("a"), {}, t);
  agent.ai->AddOrder(std::make_shared<ProbeState>("b"), {}, nullptr);
  // No frame has run since AddOrder, so both orders are still queued at indices 0 and 1.
  EXPECT_FALSE(agent.ai->Orders[0]->lookAtPos);
  EXPECT_FALSE(agent.ai->Orders[1]->lookAtPos);
}

TEST(Agent, SortLinkMarksTheFirstFreePatrolPoint) {
  World world;
  auto agent = world.MakeAgent("Waiter", true, false, {0, 0, 0});
  world.patrol->points[0]->used = true;
  world.patrol->points[1]->used = true;
  world.Start();
  agent.ai->SortLink();
  world.RunSeconds(0.2f);
  EXPECT_TRUE(world.patrol->points[2]->used);
  // The point taken has index 2, so myIdlePointId must not be read as the index of the chosen
  // patrol point.
  EXPECT_EQ(agent.ai->myIdlePointId, 1);
  EXPECT_EQ(agent.ai->startDirection, game::PointPosition(*world.patrol->points[2]));
}

TEST(Agent, MissingPatrolPointsAreReportedWhenTheWaiterIsCreated) {
  // The last argument, 0, leaves the world without patrol points. The customer is there to show
  // that the report concerns waiters only.
  World world(3, 3, 0);
  world.MakeAgent("Waiter", true, false, {0, 0, 0});
  world.MakeAgent("Customer", false, false, {1, 0, 0});
  world.Start();
  EXPECT_TRUE(
      engine::Log::Contains("Content error: object \"Waiter\", component AI, field "
                            "\"idlePointState\": the waiter has no patrol points"));
  EXPECT_FALSE(engine::Log::Contains("\"Customer\", component AI, field \"idlePointState\""));
}

}  // namespace
