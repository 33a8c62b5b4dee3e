// Finger input over the real pointer layer: selection by press and by code, release by the
// selecting finger only, the UI before the world, the finger-down detector, drag-along at a
// screen depth, the fingers' filters and their world positions.
#include <optional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/finger/finger_components.h"
#include "core/finger/finger_down_detector.h"
#include "core/finger/finger_drag_along.h"
#include "core/finger/finger_selectable.h"
#include "core/finger/fingers.h"
#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/physics.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/pointer_system.h"
#include "core/ui/ui.h"

using engine::FingerSelectable;
using engine::GameObject;
using engine::TouchPhase;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Counts the actions that scenes run on it by name.
class Tally final : public engine::Component {
 public:
  // Plain counters that are not reset within a test, so the expected values are totals since
  // SetUp.
  int selects = 0, deselects = 0, downs = 0;
  void Select() { ++selects; }
  void Deselect() { ++deselects; }
  void Down() { ++downs; }
};

// Rounds to thousandths so that whole vectors can be compared with EXPECT_EQ despite float error:
// 1.23449 and 1.23451 differ, but both become 1.234 or 1.235 by their nearest step.
glm::vec3 Near(glm::vec3 v) { return glm::round(v * 1000.0f) / 1000.0f; }

// A camera at z = -10 looking along +z at a crate (its lid a child collider) with a selectable
// that tells a tally by action name; a canvas with an icon at the bottom of the screen and a
// veil, off at first, over the crate.
class FingerTest : public ::testing::Test {
 protected:
  // Runs before each test with a new scene, while the registry is reached through Get() and filled
  // again each time. The registration comes first because the action lists below refer to Tally's
  // methods by name.
  void SetUp() override {
    engine::RegisterFingerComponents();
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<Tally>("FingerTestTally");
    registry.Action<Tally>("Select", &Tally::Select);
    registry.Action<Tally>("Deselect", &Tally::Deselect);
    registry.Action<Tally>("Down", &Tally::Down);

    // At z -10, looking along +z, the camera has the crate's plane z = 0 at depth 10; the depths
    // in the drag and world position tests build on that.
    camera = &scene.CreateObject("Camera").AddComponent<engine::Camera>();
    camera->transform().position({0, 0, -10});
    tally = &scene.CreateObject("Tally").AddComponent<Tally>();
    crate = &scene.CreateObject("Crate");
    crate->transform().position({2, 0, 0});
    // The lid has a collider but no selectable. Its box is 0.2 high about a centre at 0.6, so it
    // reaches from 0.5 to 0.7 above the crate's origin and can be hit apart from the crate's
    // middle.
    GameObject& lid = scene.CreateObject("Lid", &crate->transform());
    lid.AddComponent<engine::BoxCollider>().size = {1, 0.2f, 1};
    lid.transform().localPosition({0, 0.6f, 0});
    crate->AddComponent<engine::BoxCollider>();
    selectable = &crate->AddComponent<FingerSelectable>();
    // Both ways of being told are wired: the actions found by name raise the tally's counts, and
    // the listeners from code record the order in `events`.
    selectable->onSelect.push_back({tally, "Select"});
    selectable->onDeselect.push_back({tally, "Deselect"});
    selectable->AddSelectListener([this] { events.push_back("select"); });
    selectable->AddDeselectListener([this] { events.push_back("deselect"); });

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    icon = &Element(canvas, "Icon", {0.5f, 0.1f}, {200, 200});
    veil = &Element(canvas, "Veil", {0.5f, 0.5f}, {1080, 400});
    veil->SetActive(false);
    scene.Start();
    // Screen points of the starting poses, taken once: they do not follow the crate when a test
    // drags it.
    crateAt = glm::vec2(camera->WorldToScreenPoint(crate->transform().position()));
    lidAt = glm::vec2(camera->WorldToScreenPoint(lid.transform().position()));
    iconAt = icon->GetComponent<engine::RectTransform>()->screenCenter();
  }

  GameObject& Element(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size) {
    GameObject& o = scene.CreateObject(name, &parent.transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchor = anchor;
    rect.size = size;
    o.AddComponent<engine::Image>();
    return o;
  }

  // Only queues the input; nothing reacts until Frame(). Touches queued in a row before one
  // Frame() arrive in that same frame, in their order.
  void Touch(int id, TouchPhase phase, glm::vec2 at) { scene.device().QueueTouch({id, at, phase}); }
  void Frame() { scene.Frame(1.0f / 60.0f); }
  // Keeps the order in which GetFingers lists them, so the tests check the order along with the
  // ids.
  std::vector<int> Ids(const engine::FingerFilter& filter) {
    std::vector<int> ids;
    for (const engine::Finger& f : engine::GetFingers(scene, filter)) ids.push_back(f.id);
    return ids;
  }

  engine::Scene scene;
  // The scene owns the objects behind these pointers; SetUp fills them anew for each test.
  engine::Camera* camera = nullptr;
  Tally* tally = nullptr;
  GameObject* crate = nullptr;
  FingerSelectable* selectable = nullptr;
  GameObject* icon = nullptr;
  GameObject* veil = nullptr;
  std::vector<const char*> events;
  glm::vec2 crateAt{0.0f}, lidAt{0.0f}, iconAt{0.0f};
  // Near the left edge and the top, since screen y grows upwards: off the crate, the icon and the
  // veil.
  const glm::vec2 nowhere{20, 1900};
};

TEST_F(FingerTest, APressOnTheColliderSelectsAndThatFingersReleaseDeselects) {
  Touch(3, TouchPhase::Began, lidAt);  // a child's collider: the press goes up to the crate
  Frame();
  EXPECT_TRUE(selectable->isSelected());
  EXPECT_EQ(selectable->fingerId(), 3);
  EXPECT_EQ(tally->selects, 1) << "the scene's action, by name";

  Touch(4, TouchPhase::Began, crateAt);  // a second finger on the selected crate
  // The selecting finger leaves the crate in the same frame, so the selection must not depend on
  // its staying over the collider.
  Touch(3, TouchPhase::Moved, nowhere);
  Frame();
  Touch(4, TouchPhase::Ended, crateAt);
  Frame();
  EXPECT_TRUE(selectable->isSelected()) << "only the selecting finger's release deselects";
  EXPECT_EQ(selectable->fingerId(), 3);

  // The release happens far from the crate and still counts, because it is matched by finger id
  // and not by position.
  Touch(3, TouchPhase::Ended, nowhere);
  Frame();
  EXPECT_FALSE(selectable->isSelected());
  EXPECT_EQ(selectable->fingerId(), FingerSelectable::kNoFinger);
  EXPECT_EQ(tally->deselects, 1);
  // One of each: the second finger's press and release on the crate raised no event of their own.
  EXPECT_THAT(events, ElementsAre("select", "deselect"));

  // The position is queued before the button, as the button event carries none and the press takes
  // the last known mouse position.
  scene.device().QueueMousePosition(crateAt);  // the mouse is a finger too
  scene.device().QueueMouseButton(0, true);
  Frame();
  EXPECT_EQ(selectable->fingerId(), engine::kMousePointer);
}

TEST_F(FingerTest, PressesElsewhereOrOnTheUiSelectNothing) {
  Touch(0, TouchPhase::Began, nowhere);
  Frame();
  Touch(0, TouchPhase::Moved, crateAt);  // dragged onto the crate: not a press on it
  Frame();
  // Finger 0 is still held over the crate here, so the check below covers both the drag onto it
  // and the press that the veil takes.
  veil->SetActive(true);
  Touch(1, TouchPhase::Began, crateAt);  // the veil lies over the crate
  Frame();
  EXPECT_FALSE(selectable->isSelected());
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(FingerTest, CodeSelectionWithAFingerEndsWithThatFingersRelease) {
  // A press on the icon, and the crate handed that finger in mid-press (the icon keeps it).
  auto& detector = icon->AddComponent<engine::FingerDownDetector>();
  // The id is read when the listener runs, so the crate gets the finger that has just pressed the
  // icon. That finger never pressed the crate's collider, hence only its id ties it to the
  // selection.
  detector.AddListener([&] { selectable->Select(detector.fingerId()); });
  Touch(0, TouchPhase::Began, iconAt);
  Frame();
  ASSERT_TRUE(selectable->isSelected());
  EXPECT_EQ(selectable->fingerId(), 0);
  Touch(0, TouchPhase::Moved, nowhere);
  Frame();
  EXPECT_TRUE(selectable->isSelected());
  Touch(0, TouchPhase::Ended, nowhere);
  Frame();
  EXPECT_FALSE(selectable->isSelected())
      << "the release is not the crate's pointer, yet it ends the selection";

  // The selection starts at once, but no release will ever come for finger 7, so the next frame
  // has to end it rather than leave the crate selected for good.
  selectable->Select(7);  // a finger that is not down
  Frame();
  EXPECT_FALSE(selectable->isSelected());

  // No finger is tied to this selection, so the press and release of finger 1 that follow must
  // leave it alone.
  selectable->Select();  // by code alone: only code ends it
  Touch(1, TouchPhase::Began, nowhere);
  Frame();
  Touch(1, TouchPhase::Ended, nowhere);
  Frame();
  EXPECT_TRUE(selectable->isSelected());
  // Ends it through the action name that a scene would use; a false result would mean that the
  // name was not found.
  ASSERT_TRUE(engine::ComponentRegistry::Get().RunAction(*selectable, "Deselect"));
  EXPECT_FALSE(selectable->isSelected());
  // Three selections, by finger 0, by the absent finger 7 and by code alone, each ended exactly
  // once.
  EXPECT_EQ(tally->selects, 3);
  EXPECT_EQ(tally->deselects, 3);
}

TEST_F(FingerTest, TheFingerDownDetectorFiresOnlyWhileItsRequiredSelectableIsSelected) {
  auto& detector = icon->AddComponent<engine::FingerDownDetector>();
  detector.onFingerDown.push_back({tally, "Down"});
  // The selectable sits on the crate and the detector on the icon: the condition may lie on
  // another object than the one pressed.
  detector.requiredSelectable = selectable;
  Touch(0, TouchPhase::Began, iconAt);
  Frame();
  EXPECT_EQ(tally->downs, 0);
  // Finger 0 is still down on the icon when the condition becomes true. The count of 1 below
  // belongs to finger 1 alone, so a press made too early is not made up for later.
  selectable->Select();
  Touch(1, TouchPhase::Began, iconAt);
  Touch(2, TouchPhase::Began, crateAt);  // not on the icon
  Frame();
  EXPECT_EQ(tally->downs, 1);
  EXPECT_EQ(detector.fingerId(), 1);
  // With no required selectable the condition falls away. The crate is deselected as well, so the
  // second count cannot come from a selection left over.
  detector.requiredSelectable = nullptr;
  selectable->Deselect();
  Touch(3, TouchPhase::Began, iconAt);
  Frame();
  EXPECT_EQ(tally->downs, 2);
}

TEST_F(FingerTest, DragAlongKeepsTheObjectOnItsFingersRayAtTheScreenDepth) {
  auto& drag = crate->AddComponent<engine::FingerDragAlong>();
  // The crate starts at depth 10, so a depth of 7 shows that the drag sets the depth itself
  // instead of keeping the one at the press: z becomes -10 + 7 = -3.
  drag.screenDepth = 7.0f;
  Touch(0, TouchPhase::Began, crateAt);
  Frame();
  const glm::vec2 to{300, 1200};
  Touch(0, TouchPhase::Moved, to);
  Frame();
  const glm::vec3 on = camera->ScreenToWorldPoint({to, 7.0f});
  EXPECT_EQ(Near(crate->transform().position()), Near(on));
  EXPECT_NEAR(crate->transform().position().z, -3.0f, 1e-4f) << "7 in front of the camera";

  // The release comes at another point than the last move, yet the crate stays where that move put
  // it. Finger 1 then goes down off the crate and is held, ready to be handed over.
  Touch(0, TouchPhase::Ended, {900, 300});
  Frame();
  Touch(1, TouchPhase::Began, {900, 300});
  Frame();
  EXPECT_EQ(Near(crate->transform().position()), Near(on)) << "released: it stays put";

  // Handed a finger by code (made by the board in mid-drag), it follows that finger.
  selectable->Select(1);
  Touch(1, TouchPhase::Moved, {500, 500});
  Frame();
  EXPECT_EQ(Near(crate->transform().position()),
            Near(camera->ScreenToWorldPoint({500, 500, 7.0f})));
}

TEST_F(FingerTest, DragAlongOverAPlaneKeepsTheObjectWhereTheFingersRayMeetsIt) {
  auto& drag = crate->AddComponent<engine::FingerDragAlong>();
  // The depth is set to 7 here too, as it is what places the crate when the ray does not reach the
  // plane.
  drag.screenDepth = 7.0f;
  drag.overPlane = true;
  drag.planeHeight = -1.0f;
  Touch(0, TouchPhase::Began, crateAt);
  Frame();
  const glm::vec2 to{300, 300};  // below the middle of the screen: the ray comes down
  Touch(0, TouchPhase::Moved, to);
  Frame();
  // The camera does not move in this test, so a ray made after the frame is the one the drag used.
  const engine::Ray ray = camera->ScreenPointToRay(to);
  const glm::vec3 at = crate->transform().position();
  EXPECT_NEAR(at.y, -1.0f, 1e-4f);
  // The cross product is zero only when the offset from the ray's origin runs parallel to the ray,
  // so with the height check this pins the crate to the point where the ray meets the plane.
  EXPECT_NEAR(glm::length(glm::cross(at - ray.origin, ray.direction)), 0.0f, 1e-4f)
      << "on the finger's ray";

  Touch(0, TouchPhase::Moved, {300, 1500});  // above the middle: the ray never comes down to it
  Frame();
  // The fallback leaves the plane: the crate goes to depth 7 on the ray, as it would with
  // overPlane off.
  EXPECT_EQ(Near(crate->transform().position()),
            Near(camera->ScreenToWorldPoint({300, 1500, 7.0f})));
}

TEST_F(FingerTest, FingersAreFilteredAndCounted) {
  // No mouse button is pressed, so this finger only hovers; it is listed all the same, after the
  // touches.
  scene.device().QueueMousePosition(iconAt);  // hovering over the icon
  Touch(0, TouchPhase::Began, iconAt);
  Touch(1, TouchPhase::Began, crateAt);
  Frame();
  // Sets the two UI flags of finger 0 apart: it started over the icon and is now over nothing. The
  // mouse keeps hovering there without a new event.
  Touch(0, TouchPhase::Moved, nowhere);  // left the UI
  Frame();
  const std::vector<engine::Finger> all = engine::GetFingers(scene);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(all[0].startedOverUi);
  EXPECT_FALSE(all[0].isOverUi);
  EXPECT_EQ(all[0].startScreenPosition, iconAt);
  EXPECT_EQ(all[0].screenDelta, nowhere - iconAt);
  // The age counts from the frame of the press: 0 there and one frame's 1/60 second now.
  EXPECT_NEAR(all[0].age, 1.0 / 60.0, 1e-6);
  EXPECT_TRUE(all[2].isHover);
  EXPECT_TRUE(all[2].isOverUi);
  EXPECT_EQ(all[2].index, 2);

  struct Case {
    engine::FingerFilter filter;
    std::vector<int> ids;
  };
  const int mouse = engine::kMousePointer;
  // The required count is exact and applies to the fingers left by the other filters. Ignoring the
  // hover leaves 2 of 3, so 1 gives nothing and 2 gives both; without that filter there are 3, so
  // 2 gives nothing. A count of 0 asks for no number.
  for (const Case& c :
       {Case{{}, {0, 1, mouse}}, Case{{.ignoreStartedOverUi = true}, {1, mouse}},
        Case{{.ignoreIsOverUi = true}, {0, 1}}, Case{{.ignoreHover = true}, {0, 1}},
        Case{{true, true, true, 0}, {1}}, Case{{true, true, true, 1}, {1}},
        Case{{.ignoreHover = true, .requiredCount = 1}, {}},
        Case{{.ignoreHover = true, .requiredCount = 2}, {0, 1}}, Case{{.requiredCount = 2}, {}}}) {
    SCOPED_TRACE(testing::PrintToString(c.ids));
    EXPECT_EQ(Ids(c.filter), c.ids);
  }
  const auto filtered = engine::GetFingers(scene, {.ignoreStartedOverUi = true});
  // Finger 1 had index 1 in the full list and moves up to 0 once finger 0 is filtered out.
  EXPECT_EQ(filtered[0].index, 0) << "index counts the kept fingers";

  Touch(1, TouchPhase::Ended, crateAt);
  Frame();
  EXPECT_TRUE(engine::GetFingers(scene)[1].up) << "listed in the frame of its release";
  // One frame later the released finger is gone, while finger 0, still held, and the hovering
  // mouse remain.
  Frame();
  EXPECT_EQ(Ids({}), (std::vector<int>{0, mouse}));
}

TEST_F(FingerTest, AFingersWorldPositionLiesOnItsRayAtADistance) {
  // Made by hand and never pressed: only its screen position matters to the conversion.
  engine::Finger centre;
  centre.screenPosition = {540, 960};
  EXPECT_EQ(Near(*engine::FingerWorldPosition(centre, 10.0f)), glm::vec3(0, 0, 0))
      << "the live camera";

  engine::Finger off;
  off.screenPosition = crateAt;
  // The distance is depth along the view, not length along the ray: the crate at (2, 0, 0) is
  // about 10.2 units from the camera, yet 10 finds it.
  const glm::vec3 p = *engine::FingerWorldPosition(off, 10.0f);
  EXPECT_EQ(Near(p), Near(crate->transform().position())) << "the crate lies at depth 10 under it";

  auto& other = scene.CreateObject("Other").AddComponent<engine::Camera>();
  other.transform().position({0, 50, 0});
  other.transform().LookAt({0, 0, 0});
  // Passed by hand, this camera is used in place of the live one: 20 down from a height of 50
  // leaves 30.
  EXPECT_EQ(Near(*engine::FingerWorldPosition(centre, 20.0f, &other)), glm::vec3(0, 30, 0));

  engine::Scene empty;
  // The live camera is looked up in the current scene, so an empty one has to be made current to
  // have none.
  empty.MakeCurrent();
  EXPECT_FALSE(engine::FingerWorldPosition(centre, 10.0f)) << "no camera, no position";
  // Makes the fixture's scene current again before `empty` is destroyed at the end of the test.
  scene.MakeCurrent();
}

}  // namespace
