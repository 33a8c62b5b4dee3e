// The safe area: margins by the screen's aspect, elements laid out inside them (or grown over
// them to the edge), and the settings panel's switch and preference toggles.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/scene/preferences.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/safe_area.h"
#include "core/ui/settings_controls.h"
#include "core/ui/ui.h"

namespace {

TEST(SafeArea, MarginsComeFromScreensTallerThanSixteenByNine) {
  struct Case {
    int width, height;
    float top, bottom;
  };
  const Case cases[] = {
      {1080, 1920, 0, 0},           // 16:9: none
      {540, 960, 0, 0},             // the desktop window
      {1920, 1080, 0, 0},           // landscape
      {1080, 2340, 140.4f, 70.2f},  // 19.5:9: a notch's and a home indicator's worth
      {1080, 1950, 15, 7.5f},       // barely taller: never more than the extra height gives
      {0, 0, 0, 0},
  };
  // The expected numbers for 1080 x 2340 are 6% and 3% of the height: 140.4 and 70.2. At 1080 x
  // 1950 the height exceeds 16:9 by only 30, and the margins are half and a quarter of that, 15
  // and 7.5, instead of 117 and 58.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const engine::SafeInsets insets = engine::SafeInsetsOf(c.width, c.height);
    EXPECT_NEAR(insets.top, c.top, 0.01f);
    EXPECT_NEAR(insets.bottom, c.bottom, 0.01f);
  }
}

TEST(SafeArea, AScreenThatReportsItsMarginsGetsThemAtItsSizeOnly) {
  engine::ReportSafeInsets(1170, 2532, {141.0f, 102.0f});  // a phone's notch, in its pixels
  const engine::SafeInsets reported = engine::SafeInsetsOf(1170, 2532);
  EXPECT_FLOAT_EQ(reported.top, 141.0f);
  EXPECT_FLOAT_EQ(reported.bottom, 102.0f);
  // A screen with no notch reports none: the aspect's guess is not used then.
  engine::ReportSafeInsets(1080, 2340, {});
  EXPECT_FLOAT_EQ(engine::SafeInsetsOf(1080, 2340).top, 0.0f);
  // Another size (the canvas was resized since) falls back to the aspect's margins.
  EXPECT_NEAR(engine::SafeInsetsOf(1170, 2532).top,
              std::min((2532 - 1170 * 16.0f / 9.0f) * 0.5f, 2532 * 0.06f), 0.01f);
  engine::ReportSafeInsets(0, 0, {});
}

TEST(SafeArea, ElementsKeepBelowTheNotchAndABarGrowsBehindIt) {
  engine::Scene scene("Safe");
  scene.device().SetScreenSize(1080, 2340);
  auto& canvas = scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
  const auto element = [&](const char* name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size) -> engine::GameObject& {
    auto& o = scene.CreateObject(name, &canvas.transform());
    auto& r = o.AddComponent<engine::RectTransform>();
    r.anchor = anchor;
    r.anchoredPosition = position;
    r.size = size;
    return o;
  };
  auto& plain = element("Plain", {0, 1}, {90, -80}, {90, 90});
  auto& label = element("Label", {0, 1}, {90, -80}, {90, 90});
  label.AddComponent<engine::SafeArea>();
  auto& bottom = element("Bottom", {0.5f, 0}, {0, 60}, {300, 100});
  bottom.AddComponent<engine::SafeArea>();
  auto& bar = element("Bar", {0.5f, 1}, {0, -80}, {1080, 160});
  bar.AddComponent<engine::SafeArea>().extendToEdge = true;
  scene.Start();

  const float top = engine::SafeInsetsOf(1080, 2340).top,
              low = engine::SafeInsetsOf(1080, 2340).bottom;
  EXPECT_FLOAT_EQ(plain.transform().position().y, 2340 - 80);
  EXPECT_FLOAT_EQ(label.transform().position().y, 2340 - top - 80);
  EXPECT_FLOAT_EQ(bottom.transform().position().y, low + 60);
  const auto* r = bar.GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(r->screenCenter().y + r->screenSize().y * 0.5f, 2340)
      << "reaches the screen's edge";
  EXPECT_FLOAT_EQ(r->screenCenter().y - r->screenSize().y * 0.5f, 2340 - top - 160)
      << "ends below the labels";

  // On a 16:9 screen all is as without the component, the grown bar back to its size.
  scene.device().SetScreenSize(1080, 1920);
  canvas.Layout();
  EXPECT_FLOAT_EQ(label.transform().position().y, 1920 - 80);
  EXPECT_FLOAT_EQ(r->size.y, 160);
}

TEST(SettingsControls, TheSwitchShowsAndHidesItsPanelAndTogglesKeepTheirPreference) {
  // The backend is static state shared with other tests, so it is reset before and after, lest a
  // stored music setting decide the first result.
  engine::Preferences::SetBackend(nullptr);
  engine::Scene scene("Settings");
  auto& panel = scene.CreateObject("Panel");
  panel.SetActive(false);
  auto& button = scene.CreateObject("Button");
  button.AddComponent<engine::PanelSwitch>().panel = &panel;
  auto& row = scene.CreateObject("Music", &panel.transform());
  auto& image = row.AddComponent<engine::Image>();
  auto& toggle = row.AddComponent<engine::PreferenceToggle>();
  toggle.key = std::string(engine::kMusicPreference);
  scene.Start();

  button.GetComponent<engine::PanelSwitch>()->Toggle();
  EXPECT_TRUE(panel.activeSelf());
  // The row sits under a panel that was inactive at Start, so the sprite is checked only after the
  // panel is shown and a frame has run.
  scene.Frame(0.016f);
  EXPECT_EQ(image.sprite, "toggle_on") << "on until first changed";
  EXPECT_TRUE(engine::PreferenceOn(engine::kMusicPreference, true));
  toggle.Flip();
  EXPECT_EQ(image.sprite, "toggle_off");
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::Preferences::GetInt(engine::kMusicPreference, -1), 0) << "kept as a preference";
  engine::Preferences::SetInt(engine::kMusicPreference, 1);  // changed elsewhere
  // A change made through Preferences reaches the image with the next frame, whereas Flip shows at
  // once.
  scene.Frame(0.016f);
  EXPECT_EQ(image.sprite, "toggle_on");
  button.GetComponent<engine::PanelSwitch>()->Toggle();
  EXPECT_FALSE(panel.activeSelf());
  engine::Preferences::SetBackend(nullptr);
}

}  // namespace
