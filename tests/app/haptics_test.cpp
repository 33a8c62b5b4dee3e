// The vibrations of the cues: the ones a player feels in the hand pulse, the ones only heard do
// not; and a machine without a haptic device or controller plays them as nothing.
#include <gtest/gtest.h>

#include "app/window/haptics.h"

namespace {

using app::window::Cue;

TEST(Haptics, TheHandsCuesPulseBrieflyAndTheHeardOnesNot) {
  for (const Cue cue : {Cue::Merge, Cue::Purchase, Cue::PickUp, Cue::PutDown}) {
    const auto pulse = app::window::PulseOf(cue);
    ASSERT_TRUE(pulse.has_value()) << static_cast<int>(cue);
    EXPECT_GT(pulse->strength, 0.0f);
    EXPECT_LE(pulse->strength, 1.0f);
    EXPECT_GT(pulse->milliseconds, 0);
    EXPECT_LE(pulse->milliseconds, 100) << "a tick, not a buzz";
  }
  for (const Cue cue : {Cue::Coin, Cue::Gem, Cue::Button})
    EXPECT_FALSE(app::window::PulseOf(cue)) << static_cast<int>(cue);
}

TEST(Haptics, WithoutADeviceEveryCueIsSilentlyNothing) {
  app::window::Haptics haptics;
  if (haptics.open()) GTEST_SKIP() << "this machine has a haptic device";
  for (int cue = 0; cue < 7; ++cue) haptics.Play(static_cast<Cue>(cue));
}

}  // namespace
