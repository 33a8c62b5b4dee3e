/*
 * Plays the coin flight of a money stack in a small scene and checks its timing, its landing point
 * and its reset. Stack builds and starts the scene; Run steps it in fixed 60 Hz frames and notes
 * when a coin first leaves its resting place and when its object first turns inactive. The tests
 * compare those game times with the configured durations, within a few frames.
 */
#include <gtest/gtest.h>

#include "core/scene/scene.h"
#include "economy/money_controlller.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Stack {
  explicit Stack(int coins) : scene("coins", 5) {
    scene.MakeCurrent();
    engine::GameObject& waiter = scene.CreateObject("Waiter");
    engine::GameObject& holder = scene.CreateObject("Coins", &waiter.transform());
    stack = &holder.AddComponent<game::MoneyControlller>();
    for (int i = 0; i < coins; ++i) {
      engine::GameObject& c = scene.CreateObject("Coin" + std::to_string(i), &holder.transform());
      c.transform().localPosition({0.0f, 0.1f * static_cast<float>(i), 0.0f});
      c.transform().localEulerAngles({0.0f, 30.0f * static_cast<float>(i), 0.0f});
      stack->moneys.push_back(&c.transform());
    }
    engine::GameObject& cashier = scene.CreateObject("Cashier");
    cashier.transform().position({5.0f, 0.0f, 0.0f});
    stack->cashierPosition = &cashier.transform();
    stack->durationTime = 0.5f;
    stack->numJumps = 2;
    stack->h = 1.0f;
    scene.Start();
    // Minus one stands for "not seen yet". Run writes an entry only while it is negative, so the
    // first sighting is the one kept.
    left.assign(static_cast<std::size_t>(coins), -1.0);
    vanished.assign(static_cast<std::size_t>(coins), -1.0);
  }
  // Runs `seconds` and notes the game time at which each coin first moved and first vanished.
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 1.5 s gives 90 even if the float quotient lands just
    // under it.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int f = 0; f < frames; ++f) {
      scene.Frame(kFrame);
      for (std::size_t i = 0; i < stack->moneys.size(); ++i) {
        engine::Transform* c = stack->moneys[i].Get();
        if (left[i] < 0 && glm::length(c->localPosition() - stack->positons[i]) > 1e-4f)
          left[i] = scene.time();
        if (vanished[i] < 0 && !c->gameObject().activeSelf()) vanished[i] = scene.time();
      }
    }
  }
  engine::Scene scene;
  game::MoneyControlller* stack;
  std::vector<double> left, vanished;
};

TEST(CoinFlight, CoinsLeaveTwoTenthsApartAndVanishAtTheEndOfTheirJump) {
  Stack s(5);
  s.stack->MoneyMoveWhitCurve();
  s.Run(1.5f);
  ASSERT_EQ(s.vanished.size(), 5u);
  // Coin i starts at 0.2 * i and its jump lasts durationTime, 0.5 s, so coin 4 leaves at 0.8 and
  // vanishes at 1.3. The tolerance is 2.5 frames, about 0.042 s.
  EXPECT_NEAR(s.left[0], 0.0, 2.5 * kFrame);
  EXPECT_NEAR(s.left[4], 0.8, 2.5 * kFrame);
  EXPECT_NEAR(s.vanished[0], 0.5, 2.5 * kFrame);
  EXPECT_NEAR(s.vanished[4], 1.3, 2.5 * kFrame);
  EXPECT_LT(s.vanished[0], s.left[4]) << "coin 0 is gone while later coins still fly";
  const glm::vec3 landed = s.stack->moneys[4]->position();
  EXPECT_LT(glm::length(landed - glm::vec3(5, 0, 0)), 1e-4f);
}

TEST(CoinFlight, EmptyStackEndsAtOnce) {
  Stack s(0);
  // The routine is resumed by hand, without scene frames, so with no coins a single step must
  // reach its end.
  engine::Routine flight = s.stack->MoveTo();
  flight.Resume();
  EXPECT_TRUE(flight.done());
}

TEST(CoinFlight, BackToNormalRestoresEveryCoin) {
  Stack s(3);
  s.stack->MoneyMoveWhitCurve();
  s.Run(1.5f);
  s.stack->BackToNormal();
  for (std::size_t i = 0; i < 3; ++i) {
    engine::Transform* c = s.stack->moneys[i].Get();
    EXPECT_TRUE(c->gameObject().activeSelf());
    EXPECT_LT(glm::length(c->localPosition() - s.stack->positons[i]), 1e-6f);
    EXPECT_LT(glm::length(c->localEulerAngles() - s.stack->rotations[i]), 1e-3f);
  }
}

}  // namespace
