// The window's frame rate: full while the picture changes or input comes, lowered when the
// picture stands still, the window is hidden or minimised; full again at the next input.
#include <gtest/gtest.h>

#include "app/window/frame_pacer.h"

namespace {

using app::window::FramePacer;

// Feeds a pacer made-up times and picture signatures and reads back the interval it wants between
// frames, where 0 is the full rate. The pacer takes a changed signature or an input as activity,
// and slows down once kQuietSeconds pass without either. The clock t runs on through all the
// steps, so each one builds on the last. The second test covers PictureSignature, which boils
// shapes and labels down to one such number.
TEST(FramePacer, LowersTheRateOnlyWhenNothingMovesOrNobodyLooks) {
  FramePacer pacer;
  double t = 0.0;
  const auto frames = [&](double seconds, bool moving) {
    // A moving picture gets a number that grows with time, a still one the constant 7.
    for (double end = t + seconds; t < end; t += 1.0 / 60.0)
      pacer.Drawn(t, moving ? static_cast<std::uint64_t>(t * 60.0) + 1 : 7);
  };
  frames(3.0, true);
  EXPECT_EQ(pacer.Interval(t), 0.0) << "a moving picture";
  frames(FramePacer::kQuietSeconds * 0.5, false);
  EXPECT_EQ(pacer.Interval(t), 0.0) << "still only for a moment";
  frames(FramePacer::kQuietSeconds, false);
  EXPECT_EQ(pacer.Interval(t), FramePacer::kQuietInterval) << "still for a while";
  pacer.Input(t);
  EXPECT_EQ(pacer.Interval(t), 0.0) << "input brings the full rate back at once";
  frames(FramePacer::kQuietSeconds + 0.1, false);
  EXPECT_EQ(pacer.Interval(t), FramePacer::kQuietInterval);
  frames(0.1, true);
  EXPECT_EQ(pacer.Interval(t), 0.0) << "so does a change of the picture";

  pacer.SetHidden(true);
  EXPECT_EQ(pacer.Interval(t), FramePacer::kQuietInterval);
  EXPECT_FALSE(pacer.drawing());
  // Hidden is still set here, so the minimised interval has to win over it.
  pacer.SetMinimised(true);
  EXPECT_EQ(pacer.Interval(t), FramePacer::kMinimisedInterval);
  pacer.SetMinimised(false);
  pacer.SetHidden(false);
  EXPECT_TRUE(pacer.drawing());
  // No time has passed since the last moving frame, so nothing counts as quiet yet.
  EXPECT_EQ(pacer.Interval(t), 0.0);
}

TEST(FramePacer, TheSignatureChangesWithAnyShapeOrLabel) {
  app::window::ShapeBatches shapes;
  shapes.opaque[0].push_back({});
  std::vector<app::window::UiItem> items(1);
  items[0].text = "58";
  const std::uint64_t base = app::window::PictureSignature(shapes, items);
  EXPECT_EQ(app::window::PictureSignature(shapes, items), base);
  items[0].text = "59";
  EXPECT_NE(app::window::PictureSignature(shapes, items), base);
  // Put back so that the shape's small shift is the sole difference below.
  items[0].text = "58";
  shapes.opaque[0][0].model[3].x += 0.001f;
  EXPECT_NE(app::window::PictureSignature(shapes, items), base);
}

}  // namespace
