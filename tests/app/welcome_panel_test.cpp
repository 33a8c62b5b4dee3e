// The welcome-back panel's items: the time away, the away run's figures in large numbers and one
// large Collect button, laid out on the screen whatever its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/window/welcome_panel.h"

namespace {

using app::window::UiItem;

// Finds the first text item whose string matches exactly, or null if there is none. The pointer
// goes into the vector, so it holds only until items are added or removed.
const UiItem* TextOf(const std::vector<UiItem>& items, const std::string& text) {
  const auto it = std::find_if(items.begin(), items.end(), [&](const UiItem& i) {
    return i.kind == UiItem::Kind::Text && i.text == text;
  });
  return it == items.end() ? nullptr : &*it;
}

TEST(WelcomePanel, TheAwayRunsFiguresInLargeNumbersAndOneLargeCollectButtonOnEveryScreen) {
  // 4980 s is 83 minutes, shown as 1 h 23 min. The money is cut and not rounded: 57998.4 reads
  // +57.9K, where rounding would give 58.0K.
  const app::window::WelcomeBack back{4980.0, 57998.4, 121.0f, 105};
  // The scales are 0.5, 1 and 0.375. On the wide screen the height decides, since 720 / 1920 is
  // less than 1280 / 1080.
  for (const glm::vec2 screen :
       {glm::vec2(540, 960), glm::vec2(1080, 2340), glm::vec2(1280, 720)}) {
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    std::vector<UiItem> items;
    app::window::PanelPlace place;
    app::window::AddWelcomePanel(back, screen, 1.0f, items, place);
    ASSERT_NE(TextOf(items, "Welcome back!"), nullptr);
    ASSERT_NE(TextOf(items, "You were away 1 h 23 min. Your restaurant earned:"), nullptr);
    const UiItem* money = TextOf(items, "+57.9K");
    ASSERT_NE(money, nullptr);
    ASSERT_NE(TextOf(items, "+121"), nullptr);
    ASSERT_NE(TextOf(items, "105 customers served"), nullptr);
    const UiItem* collect = TextOf(items, "Collect");
    ASSERT_NE(collect, nullptr);

    // 1 dp is 1080/411 pixels of the 1080-wide reference; the screen's scale is that of the UI.
    const float scale = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
    // At a scale of 0.5 one dp is about 1.31 pixels, so the 48 dp asked of the button's height
    // come to about 63 pixels.
    const float dp = 1080.0f / 411.0f * scale;
    EXPECT_GE((place.by1 - place.by0) / dp, 48.0f) << "the button is a thumb's size";
    EXPECT_GE((place.bx1 - place.bx0) / dp, 160.0f);
    EXPECT_GE(money->pixelSize / dp, 40.0f) << "large figures";
    // One pixel in from the button's top-left corner, to stay clear of the edge itself.
    EXPECT_TRUE(place.OnPanel(place.bx0 + 1, place.by0 + 1)) << "the button is on the panel";
    EXPECT_GE(place.x0, 0.0f);
    EXPECT_LE(place.x1, screen.x);
    EXPECT_GE(place.y0, 0.0f);
    EXPECT_LE(place.y1, screen.y);
  }
}

TEST(WelcomePanel, TheTimeAwayInHoursMinutesOrSeconds) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Fractions and left-over seconds are dropped: 45.9 gives 45 s, and 754 = 12 x 60 + 34 gives 12
  // min. From an hour on the minutes stay even when zero, and a negative time counts as none.
  for (const Case& c : {Case{45.9, "45 s"}, Case{60.0, "1 min"}, Case{754.0, "12 min"},
                        Case{7200.0, "2 h 0 min"}, Case{7530.0, "2 h 5 min"}, Case{-3.0, "0 s"}})
    EXPECT_EQ(app::window::AwayDuration(c.seconds), c.text) << c.seconds;
}

}  // namespace
