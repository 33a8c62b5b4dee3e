/*
 * Drives a whole scene through queued device input and checks where canvas elements land, which
 * one a point hits and when a button runs its action. The fixture builds a small canvas tree on a
 * half-size portrait screen and starts the scene; each test then changes state, runs frames and
 * reads the result back. Input and screen sizes are set on the scene's device, and the tests run a
 * frame after them before they look at the outcome.
 */
#include <gtest/gtest.h>

#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "core/ui/landscape_rect.h"
#include "core/ui/ui.h"

using engine::GameObject;
using engine::Scene;

namespace {

struct Counter : engine::Behaviour {
  int clicks = 0;
  void Count() { ++clicks; }
};

GameObject& Element(Scene& scene, engine::Transform& parent, const char* name, glm::vec2 offset,
                    glm::vec2 size) {
  GameObject& o = scene.CreateObject(name, &parent);
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.anchoredPosition = offset;
  rect.size = size;
  o.AddComponent<engine::Image>();
  return o;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.device().SetScreenSize(540, 960);  // half the reference size
    // The onClick entry below names its method only by the text "Count", so the type and the
    // action are registered under matching names before a click can run.
    engine::ComponentRegistry::Get().Register<Counter>("Counter");
    engine::ComponentRegistry::Get().Action<Counter>("Count", &Counter::Count);
    canvas = &scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
    back = &Element(scene, canvas->transform(), "Back", {0, 0}, {1080, 1920});
    panel = &Element(scene, back->transform(), "Panel", {0, 0}, {400, 400});
    // The button hangs from the canvas, not from the back, so switching the back off takes the
    // panel with it but not the button. On this screen the panel covers x 170 to 370 and the
    // button x 270 to 470.
    button = &Element(scene, canvas->transform(), "Button", {200, 0}, {400, 200});
    counter = &button->AddComponent<Counter>();
    auto& b = button->AddComponent<engine::Button>();
    b.onClick.push_back({counter, "Count"});
    scene.Start();
  }
  // Runs its own frame, so a Press followed by a Release is seen as two frames; input that must
  // share one frame has to be queued directly.
  void Press(glm::vec2 at) {
    scene.device().QueueMousePosition(at);
    scene.device().QueueMouseButton(0, true);
    scene.Frame(0.016f);
  }
  void Release(glm::vec2 at) {
    scene.device().QueueMousePosition(at);
    scene.device().QueueMouseButton(0, false);
    scene.Frame(0.016f);
  }
  void Click(glm::vec2 at) {
    Press(at);
    Release(at);
  }

  Scene scene;
  // These point at objects that live in the scene, so they hold only as long as it does and until
  // the object is destroyed.
  engine::Canvas* canvas = nullptr;
  GameObject* back = nullptr;
  GameObject* panel = nullptr;
  GameObject* button = nullptr;
  Counter* counter = nullptr;
};

TEST_F(UiTest, LayoutScalesReferencePixelsToTheScreen) {
  EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactor(), 0.5f);
  const auto* rect = button->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->screenCenter(), glm::vec2(370, 480));  // centre 270 + 200 * 0.5
  EXPECT_EQ(rect->screenSize(), glm::vec2(200, 100));
}

TEST_F(UiTest, RaycastReturnsTheTopmostElement) {
  // x 200 lies on the panel but left of the button's edge at 270; x 300 further down lies in the
  // overlap, hence three hits there: back, panel and button.
  EXPECT_EQ(engine::EventSystem::Raycast({200, 480}).gameObject, panel);
  EXPECT_EQ(engine::EventSystem::Raycast({460, 480}).gameObject, button) << "drawn after the panel";
  EXPECT_EQ(engine::EventSystem::Raycast({10, 10}).gameObject, back);
  EXPECT_EQ(engine::EventSystem::RaycastAll({300, 480}).size(), 3u);
  // No frame runs between these changes and the raycasts, so a hit test must read the current
  // flags and active state.
  panel->GetComponent<engine::Image>()->raycastTarget = false;
  EXPECT_EQ(engine::EventSystem::Raycast({200, 480}).gameObject, back);
  back->SetActive(false);
  EXPECT_EQ(engine::EventSystem::Raycast({200, 480}).gameObject, nullptr);
}

TEST_F(UiTest, ButtonClicksRunItsActionOnlyWhenUsable) {
  Click({460, 480});
  EXPECT_EQ(counter->clicks, 1);
  Click({100, 100});
  EXPECT_EQ(counter->clicks, 1) << "a click elsewhere";
  // A click needs both ends on the button: each half is tried alone, with the other end at a point
  // that only the back covers.
  Press({460, 480});
  Release({100, 100});
  EXPECT_EQ(counter->clicks, 1) << "pressed on it, released elsewhere";
  Press({100, 100});
  Release({460, 480});
  EXPECT_EQ(counter->clicks, 1) << "pressed elsewhere, released on it";
  button->GetComponent<engine::Button>()->interactable = false;
  Click({460, 480});
  EXPECT_EQ(counter->clicks, 1) << "not usable";
  button->GetComponent<engine::Button>()->interactable = true;
  scene.device().QueueTouch({7, {460, 480}, engine::TouchPhase::Began});
  scene.Frame(0.016f);
  scene.device().QueueTouch({7, {460, 480}, engine::TouchPhase::Ended});
  scene.Frame(0.016f);
  EXPECT_EQ(counter->clicks, 2) << "a tap";
  // Both phases wait in the queue for a single frame, so they must be handled one after the other;
  // looking only at the finger's final state would lose the tap.
  scene.device().QueueTouch({7, {460, 480}, engine::TouchPhase::Began});
  scene.device().QueueTouch({7, {460, 480}, engine::TouchPhase::Ended});
  scene.Frame(0.016f);
  EXPECT_EQ(counter->clicks, 3) << "a tap within one frame";
  Press({460, 480});
  scene.device().QueueMouseCancel();
  scene.Frame(0.016f);
  EXPECT_EQ(counter->clicks, 3) << "a press that the window's loss of focus ended";
}

TEST_F(UiTest, ANewScreenSizeLaysTheCanvasOutAgain) {
  scene.device().SetScreenSize(1080, 1920);
  scene.Frame(0.016f);
  EXPECT_EQ(button->GetComponent<engine::RectTransform>()->screenCenter(), glm::vec2(740, 960));
  // At scale 1 the button spans x 540 to 940. This point is inside that but far outside the old
  // right edge of 470, so a stale layout would miss it.
  Click({920, 960});
  EXPECT_EQ(counter->clicks, 1) << "the button is hit where it is drawn now";
}

}  // namespace

// A landscape screen lays out in the 1920 x 1080 reference: an element with a LandscapeRect
// takes its place and size from it (also for hits), the others keep their own; back in portrait
// every element is where it was.
TEST_F(UiTest, ALandscapeScreenUsesTheLandscapeReferenceAndPlaces) {
  auto& wide = button->AddComponent<engine::LandscapeRect>();
  // The offset counts from the anchored screen edge: at 960 wide and scale 0.5 the centre is 960 -
  // 200 * 0.5 = 860 across and 300 * 0.5 = 150 in the other direction.
  wide.anchor = {1.0f, 0.0f};
  wide.anchoredPosition = {-200.0f, 300.0f};
  wide.size = {400.0f, 600.0f};
  const auto* moved = button->GetComponent<engine::RectTransform>();
  const auto* kept = back->GetComponent<engine::RectTransform>();
  struct Case {
    int width, height;
    float scale;
    glm::vec2 movedCenter, movedSize, keptCenter;
  };
  // The portrait case comes last on purpose of order: it shows that the landscape place does not
  // stick once the screen turns back.
  const Case cases[] = {
      {960, 540, 0.5f, {860, 150}, {200, 300}, {480, 270}},    // 1920 x 1080 at half
      {1280, 540, 0.5f, {1180, 150}, {200, 300}, {640, 270}},  // wider: scaled by the height
      {540, 960, 0.5f, {370, 480}, {200, 100}, {270, 480}},    // portrait: as before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    scene.device().SetScreenSize(c.width, c.height);
    scene.Frame(0.016f);
    EXPECT_FLOAT_EQ(engine::Canvas::ScaleFactor(), c.scale);
    EXPECT_EQ(moved->screenCenter(), c.movedCenter);
    EXPECT_EQ(moved->screenSize(), c.movedSize);
    // 0.45 of the size stays just inside the half extent. In the first case the point is (950,
    // 285), which the button's own 200 x 100 rectangle would not contain.
    EXPECT_TRUE(moved->Contains(c.movedCenter + c.movedSize * 0.45f));
    EXPECT_EQ(kept->screenCenter(), c.keptCenter);
  }
}
