// The UI as the window draws it: order, screen rectangles with the origin moved to the top,
// font sizes and dimmed buttons.
#include <gtest/gtest.h>

#include "app/ui_element.h"
#include "app/window/ui_items.h"
#include "core/input/device.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/input.h"
#include "core/ui/ui.h"

namespace {

using app::window::UiItem;

engine::Image& AddImage(engine::GameObject& o, glm::vec4 colour) {
  auto& image = o.AddComponent<engine::Image>();
  image.color = colour;
  return image;
}

class UiItemsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Screen::SetSize(540, 960); }  // a scale of one half
  // The screen size is set through a static call and outlasts the fixture, so it is put back to
  // the 1080 x 1920 reference for whatever test runs next in this process.
  void TearDown() override { engine::Screen::SetSize(1080, 1920); }
  engine::Scene scene{"UI"};
};

TEST_F(UiItemsTest, CanvasesBySortingOrderThenDepthFirstWithTopLeftRectangles) {
  // The canvas with the higher sortingOrder is created first, so creation order and drawing order
  // disagree and only sorting gives the order expected below.
  auto& front = scene.CreateObject("Front");
  front.AddComponent<engine::Canvas>().sortingOrder = 1;
  AddImage(test::UiElement(scene, "Popup", front.transform(), {0.5f, 0.5f}, {0, 0}, {200, 200}),
           glm::vec4(1, 0, 0, 1));

  auto& back = scene.CreateObject("Back");
  back.AddComponent<engine::Canvas>();
  // In the bottom-left corner: 200 x 100 reference pixels, 100 x 50 on this screen.
  auto& panel = test::UiElement(scene, "Panel", back.transform(), {0, 0}, {100, 50}, {200, 100});
  AddImage(panel, glm::vec4(0, 1, 0, 1));
  auto& label =
      test::UiElement(scene, "Label", panel.transform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto& text = label.AddComponent<engine::Text>();
  text.text = "Hi";
  text.fontSize = 60.0f;
  // The next three elements must each give no item, for three different reasons: an inactive
  // object, a disabled Image, and a colour whose alpha is zero.
  AddImage(test::UiElement(scene, "Hidden", panel.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}),
           glm::vec4(1))
      .gameObject()
      .SetActive(false);
  AddImage(test::UiElement(scene, "Off", panel.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}),
           glm::vec4(1))
      .enabled(false);
  AddImage(test::UiElement(scene, "Clear", panel.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10}),
           glm::vec4(1, 1, 1, 0));
  scene.Start();

  const std::vector<UiItem> items = app::window::CollectUi(scene, 960.0f);
  // Six elements are built and three are left: the panel, its label and the popup.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].color, glm::vec4(0, 1, 0, 1));  // the back canvas's panel
  // The panel's centre (100, 50) halves to (50, 25), so it spans y 0 to 50 from the bottom.
  // Measured from the top of a 960-pixel screen that is 910 to 960.
  EXPECT_EQ(items[0].min, glm::vec2(0, 910));
  EXPECT_EQ(items[0].max, glm::vec2(100, 960));
  EXPECT_EQ(items[1].kind, UiItem::Kind::Text);
  EXPECT_EQ(items[1].text, "Hi");
  // The font follows the screen's scale as the rectangles do: 60 x 0.5 = 30.
  EXPECT_FLOAT_EQ(items[1].pixelSize, 30.0f);
  EXPECT_EQ(items[2].color, glm::vec4(1, 0, 0, 1));  // the front canvas comes last, over the rest
  // The popup's 200 x 200 becomes 100 x 100 pixels around the screen's centre (270, 480), which
  // looks the same from the top or the bottom; the panel above is what pins down the flip.
  EXPECT_EQ(items[2].min, glm::vec2(220, 430));
  EXPECT_EQ(items[2].max, glm::vec2(320, 530));
}

TEST_F(UiItemsTest, ButtonsThatAreNotInteractableAreDimmedWithEverythingOnThem) {
  auto& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  const glm::vec4 orange{1.0f, 0.6f, 0.2f, 1.0f};
  auto& locked =
      test::UiElement(scene, "Locked", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {300, 100});
  AddImage(locked, orange);
  locked.AddComponent<engine::Button>().interactable = false;
  // The price has no Button of its own, so it can only be dimmed through its parent.
  auto& price =
      test::UiElement(scene, "Price", locked.transform(), {0.5f, 0.5f}, {0, 0}, {300, 100});
  price.AddComponent<engine::Text>().text = "100";
  auto& open =
      test::UiElement(scene, "Open", canvas.transform(), {0.5f, 0.5f}, {0, 200}, {300, 100});
  // The same orange as the locked button, so that the interactable flag alone accounts for the
  // different colours below.
  AddImage(open, orange);
  open.AddComponent<engine::Button>();
  scene.Start();

  const std::vector<UiItem> items = app::window::CollectUi(scene, 960.0f);
  ASSERT_EQ(items.size(), 3u);
  // Depth first again: the locked button's image, the price on it, then the open button's image.
  // The price's colour was never set, so its expected value starts from white.
  EXPECT_EQ(items[0].color, orange * app::window::kDimmed);
  EXPECT_EQ(items[1].color, glm::vec4(1.0f) * app::window::kDimmed);
  EXPECT_EQ(items[2].color, orange);
}

TEST_F(UiItemsTest, AButtonHeldDownSinksAndDarkensWithItsLabelAndOnlyThen) {
  auto& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  const glm::vec4 green{0.2f, 0.6f, 0.3f, 1.0f};
  // 300 x 100 reference pixels in the middle of the screen: 150 x 50 here, centred at (270, 480).
  auto& buy = test::UiElement(scene, "Buy", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {300, 100});
  AddImage(buy, green);
  buy.AddComponent<engine::Button>();
  test::UiElement(scene, "Label", buy.transform(), {0.5f, 0.5f}, {0, 0}, {300, 100})
      .AddComponent<engine::Text>()
      .text = "Buy";
  scene.Start();
  // The rectangles and colours with no pointer down, against which each case below is compared.
  const std::vector<UiItem> up = app::window::CollectUi(scene, 960.0f);
  ASSERT_EQ(up.size(), 2u);

  struct Case {
    const char* what;
    glm::vec2 at;  // the pointer, in the engine's screen coordinates (origin bottom left)
    bool touch;
    bool pressed;
  };
  // From the bottom left the button covers x 195 to 345 and y 455 to 505. The finger at (340, 500)
  // is 5 pixels inside two edges, and the one at (270, 440) is 15 pixels below the button.
  const Case cases[] = {{"the mouse on it", {270, 480}, false, true},
                        {"a finger on its edge", {340, 500}, true, true},
                        {"the mouse beside it", {100, 480}, false, false},
                        {"a finger below it", {270, 440}, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Device& device = scene.device();
    // Drops the pointer of the case before, which would otherwise still be down, and then gives
    // the device its screen size again.
    device.Reset();
    device.SetScreenSize(540, 960);
    if (c.touch) {
      device.QueueTouch({1, c.at, engine::TouchPhase::Began});
    } else {
      // The position is queued before the press, so that the button goes down at the new place and
      // not where the mouse was.
      device.QueueMousePosition(c.at);
      device.QueueMouseButton(0, true);
    }
    // The device takes up the queued events here, before CollectUi reads the pointer through the
    // scene.
    device.BeginFrame();
    const std::vector<UiItem> items = app::window::CollectUi(scene, 960.0f);
    ASSERT_EQ(items.size(), 2u);
    // Item 0 is the button's image and item 1 its label, which has to follow the button although
    // it has no Button component.
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(items[i].pressed, c.pressed) << i;
      if (c.pressed) {
        // Item rectangles count y downwards, so a larger min.y is lower on the screen.
        EXPECT_GT(items[i].min.y, up[i].min.y) << "sinks, with its label";
        EXPECT_EQ(items[i].color, up[i].color * app::window::kPressed);
      } else {
        EXPECT_EQ(items[i].min, up[i].min);
        EXPECT_EQ(items[i].color, up[i].color);
      }
    }
  }
  // The last case leaves a finger down, which is let go here.
  scene.device().Reset();
}

TEST_F(UiItemsTest, ScaledLabelsGrowTheirFont) {
  auto& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& label =
      test::UiElement(scene, "Money", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {300, 100});
  auto& text = label.AddComponent<engine::Text>();
  text.text = "58";
  text.fontSize = 40.0f;
  label.transform().localScale({1.5f, 1.5f, 1.0f});  // a counting-up pop
  scene.Start();
  const std::vector<UiItem> items = app::window::CollectUi(scene, 960.0f);
  ASSERT_EQ(items.size(), 1u);
  // The object's own scale and the screen's multiply: 40 x 1.5 x 0.5 = 30 for the font, and 300 x
  // 1.5 x 0.5 = 225 for the width.
  EXPECT_FLOAT_EQ(items[0].pixelSize, 30.0f);
  EXPECT_FLOAT_EQ(items[0].max.x - items[0].min.x, 225.0f);
}

}  // namespace
