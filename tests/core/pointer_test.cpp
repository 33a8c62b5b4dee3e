// The pointer layer: presses, moves and releases of several pointers, capture and hand-over, the
// UI before the world, layer masks and the filter.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/physics.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/pointer_system.h"
#include "core/ui/ui.h"

using engine::GameObject;
using engine::Pointer;
using engine::PointerHit;
using engine::TouchPhase;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Records the pointer events of its object as "down 3", "move 3", ...
class PointerLog final : public engine::Component, public engine::PointerHandler {
 public:
  std::vector<std::string> events;
  // Runs after "down" is noted, so a capture made inside it logs its "lost" behind the "down".
  std::function<void(const Pointer&)> onDown;

  void OnPointerDown(const Pointer& p) override {
    Note("down", p);
    if (onDown) onDown(p);
  }
  void OnPointerMove(const Pointer& p) override { Note("move", p); }
  // A cancel arrives through the same callback as a release; only the flag on the pointer tells
  // them apart, so the log gives it a word of its own.
  void OnPointerUp(const Pointer& p) override { Note(p.canceled ? "cancel" : "up", p); }
  void OnPointerCaptured(const Pointer& p) override { Note("captured", p); }
  void OnPointerLost(const Pointer& p) override { Note("lost", p); }

 private:
  // The id is part of each entry, so one log can show several pointers interleaved. The mouse's
  // left button appears as pointer -1.
  void Note(const char* what, const Pointer& p) {
    events.push_back(std::string(what) + " " + std::to_string(p.id));
  }
};

// A camera at z = -10 looking along +z at two crates; a canvas with a handling icon at the
// bottom of the screen and a veil (an image that handles nothing) over the first crate.
class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    camera = &scene.CreateObject("Camera").AddComponent<engine::Camera>();
    camera->transform().position({0, 0, -10});
    crate = &WorldBox("Crate", {0, 0, 0});
    barrel = &WorldBox("Barrel", {3, 0, 0});
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    icon = &Element(canvas, "Icon", {0.5f, 0.1f}, {200, 200});
    icon->AddComponent<PointerLog>();
    // The badge has no PointerLog and sits at the icon's centre, so a press at IconAt() lands on
    // the badge and has to climb to its parent to find a handler.
    badge = &Element(*icon, "Badge", {0.5f, 0.5f}, {50, 50});
    veil = &Element(canvas, "Veil", {0.5f, 0.5f}, {300, 300});
    // Inactive by default, or it would cover the crate in every test; the one that needs it
    // switches it on.
    veil->SetActive(false);
    pointers = &scene.System<engine::PointerSystem>();
    scene.Start();
    // Taken once, after the camera and both boxes have their places. A test that moves any of them
    // has to call ScreenOf again.
    crateAt = ScreenOf(*crate);
    barrelAt = ScreenOf(*barrel);
  }

  GameObject& WorldBox(const char* name, glm::vec3 at) {
    GameObject& o = scene.CreateObject(name);
    o.transform().position(at);
    o.AddComponent<engine::BoxCollider>();
    o.AddComponent<PointerLog>();
    return o;
  }
  // The parent link does two jobs: the anchor is a fraction of the parent's rectangle, and a press
  // on an element without a handler climbs along it.
  GameObject& Element(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size) {
    GameObject& o = scene.CreateObject(name, &parent.transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchor = anchor;
    rect.size = size;
    o.AddComponent<engine::Image>();
    return o;
  }
  glm::vec2 ScreenOf(const GameObject& o) const {
    // The conversion to vec2 drops the third component of the screen point and keeps the pixel
    // position.
    return glm::vec2(camera->WorldToScreenPoint(o.transform().position()));
  }
  glm::vec2 IconAt() const { return icon->GetComponent<engine::RectTransform>()->screenCenter(); }
  // Only for objects that carry a PointerLog (crate, barrel, icon), since the component is
  // dereferenced unchecked. The reference is to the live list, which later frames extend.
  static std::vector<std::string>& Log(GameObject& o) {
    return o.GetComponent<PointerLog>()->events;
  }

  // Only queues the event; nothing is dispatched before the next Frame(). Touches queued between
  // two frames therefore count as simultaneous.
  void Touch(int id, TouchPhase phase, glm::vec2 at) { scene.device().QueueTouch({id, at, phase}); }
  void Frame() { scene.Frame(1.0f / 60.0f); }

  engine::Scene scene;
  engine::Camera* camera = nullptr;
  GameObject* crate = nullptr;
  GameObject* barrel = nullptr;
  GameObject* icon = nullptr;
  GameObject* badge = nullptr;
  GameObject* veil = nullptr;
  engine::PointerSystem* pointers = nullptr;
  glm::vec2 crateAt{0.0f}, barrelAt{0.0f};
  const glm::vec2 nowhere{20, 1900};  // neither UI nor a collider
};

TEST_F(PointerTest, APointerLivesFromItsPressToTheFrameAfterItsRelease) {
  Touch(0, TouchPhase::Began, crateAt);
  Frame();
  ASSERT_EQ(pointers->pointers().size(), 1u);
  const Pointer* p = pointers->Find(0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->wentDown);
  EXPECT_EQ(p->startPosition, crateAt);
  EXPECT_EQ(p->pressHit.kind, PointerHit::Kind::World);
  EXPECT_EQ(p->pressHit.object.Get(), crate);
  // The box is one unit deep and centred on z = 0, so the face towards the camera at z = -10 lies
  // at 0 - 0.5 = -0.5.
  EXPECT_NEAR(p->pressHit.point.z, -0.5f, 1e-3f) << "the camera's ray meets the crate's front face";
  EXPECT_EQ(p->owner.Get(), crate);

  Touch(0, TouchPhase::Moved, crateAt + glm::vec2(50, 0));
  Frame();
  // Looked up again after each frame, so the test does not rely on the system keeping a pointer at
  // the same address.
  p = pointers->Find(0);
  EXPECT_FALSE(p->wentDown);
  EXPECT_EQ(p->delta, glm::vec2(50, 0));
  EXPECT_EQ(p->startPosition, crateAt);
  // A frame without a touch event has to reset the delta, or the 50 pixels of the last move would
  // be counted twice.
  Frame();
  EXPECT_EQ(pointers->Find(0)->delta, glm::vec2(0)) << "no news, no move";

  Touch(0, TouchPhase::Ended, nowhere);
  Frame();
  p = pointers->Find(0);
  ASSERT_NE(p, nullptr) << "listed in the frame of its release";
  EXPECT_TRUE(p->wentUp);
  EXPECT_FALSE(p->canceled);
  EXPECT_EQ(p->releaseHit.kind, PointerHit::Kind::Nothing);
  EXPECT_EQ(p->position, nowhere);
  // Three frames passed while the finger was down or lifting, with one "move": the idle frame adds
  // none, and the jump to the release position is reported by "up" alone.
  EXPECT_THAT(Log(*crate), ElementsAre("down 0", "move 0", "up 0"));
  Frame();
  EXPECT_THAT(pointers->pointers(), IsEmpty());
}

TEST_F(PointerTest, TheOwnerKeepsAPointerThatLeavesIt) {
  Touch(0, TouchPhase::Began, IconAt());
  Frame();
  EXPECT_TRUE(pointers->Find(0)->startedOverUi());
  Touch(0, TouchPhase::Moved, crateAt);
  Frame();
  Touch(0, TouchPhase::Ended, crateAt);
  Frame();
  EXPECT_THAT(Log(*icon), ElementsAre("down 0", "move 0", "up 0"));
  EXPECT_THAT(Log(*crate), IsEmpty()) << "a pointer that passes over an object is not its";
  // The release hit is worked out apart from the owner: the icon gets the "up", while the hit
  // names the object under the finger, which is what a drop needs.
  EXPECT_EQ(pointers->Find(0)->releaseHit.object.Get(), crate) << "dropped on the crate";
}

TEST_F(PointerTest, APressIsHandedFromTheUiToAWorldObjectInMidDrag) {
  Touch(0, TouchPhase::Began, IconAt());
  Frame();
  Touch(0, TouchPhase::Moved, crateAt);
  Frame();
  // Called between frames, after the icon has had its first move. From here on the crate receives
  // the events, though the press began on the UI.
  EXPECT_TRUE(pointers->Capture(0, crate));
  EXPECT_EQ(pointers->Find(0)->owner.Get(), crate);
  Touch(0, TouchPhase::Moved, barrelAt);
  Frame();
  Touch(0, TouchPhase::Ended, barrelAt);
  Frame();
  EXPECT_THAT(Log(*icon), ElementsAre("down 0", "move 0", "lost 0"));
  EXPECT_THAT(Log(*crate), ElementsAre("captured 0", "move 0", "up 0"));
  EXPECT_THAT(Log(*barrel), IsEmpty());
  // The pointer is still listed in the frame of its release, so being found is not enough for a
  // capture: it must also still be down.
  EXPECT_FALSE(pointers->Capture(0, icon)) << "released: nothing to hand over";
  EXPECT_FALSE(pointers->Capture(5, icon)) << "never pressed";
}

TEST_F(PointerTest, AHandlerCanHandItsPressOnAtOnce) {
  // The capture happens while the system is still delivering the press, so the owner changes in
  // the middle of its own callback.
  icon->GetComponent<PointerLog>()->onDown = [&](const Pointer& p) {
    pointers->Capture(p.id, barrel);
  };
  scene.device().QueueMousePosition(IconAt());
  scene.device().QueueMouseButton(0, true);
  Frame();
  scene.device().QueueMouseButton(0, false);
  Frame();
  // The mouse stays where it is between press and release, so neither log holds a "move".
  EXPECT_THAT(Log(*icon), ElementsAre("down -1", "lost -1"));
  EXPECT_THAT(Log(*barrel), ElementsAre("captured -1", "up -1"));
}

TEST_F(PointerTest, TheUiComesBeforeTheWorld) {
  veil->SetActive(true);
  EXPECT_TRUE(pointers->IsOverUi(crateAt));
  Touch(0, TouchPhase::Began, crateAt);
  Frame();
  EXPECT_EQ(pointers->Find(0)->pressHit.kind, PointerHit::Kind::Ui);
  EXPECT_EQ(pointers->Find(0)->pressHit.object.Get(), veil);
  EXPECT_EQ(pointers->Find(0)->owner.Get(), nullptr) << "the veil handles nothing, yet it blocks";
  EXPECT_THAT(Log(*crate), IsEmpty());

  // Pointer 0 is still down from the press above, which is why the next press uses id 1.
  veil->GetComponent<engine::Image>()->raycastTarget = false;  // seen, but not hit
  EXPECT_FALSE(pointers->IsOverUi(crateAt));
  EXPECT_EQ(pointers->HitAt(crateAt).object.Get(), crate);
  // A press on an element without a handler goes to the nearest parent that has one.
  EXPECT_EQ(pointers->HitAt(IconAt()).object.Get(), badge);
  Touch(1, TouchPhase::Began, IconAt());
  Frame();
  EXPECT_EQ(pointers->Find(1)->owner.Get(), icon);
}

TEST_F(PointerTest, ScreenLayersKeepBoardCollidersApartFromTheWorld) {
  constexpr int kBoard = 8;
  // A board collider that happens to lie on the camera's ray to the crate, and one at the pixel
  // position of the screen's centre; a wide world wall behind the crate that spans those pixels.
  GameObject& shield = scene.CreateObject("Shield");
  shield.layer(kBoard);
  // Halfway between the camera at z = -10 and the crate at 0, and wide enough to cover the ray
  // between them.
  shield.transform().position({0, 0, -5});
  shield.AddComponent<engine::BoxCollider>().size = {3, 3, 0.1f};
  GameObject& cell = scene.CreateObject("Cell");
  cell.layer(kBoard);
  // Placed in pixel coordinates: a screen ray starts at (540, 960, 0) and runs along +z. It meets
  // the wall's face at 50 - 0.5 = 49.5 first and the cell's at 100 - 0.5 = 99.5, so only the
  // layers can make the cell win.
  cell.transform().position({540, 960, 100});
  cell.AddComponent<engine::BoxCollider>().size = {200, 200, 1};
  GameObject& wall = scene.CreateObject("Wall");
  wall.transform().position({0, 0, 50});
  wall.AddComponent<engine::BoxCollider>().size = {4000, 4000, 1};

  EXPECT_EQ(pointers->HitAt(crateAt).object.Get(), &shield) << "unmasked, the board is in the way";
  EXPECT_FALSE(pointers->ScreenRaycast({540, 960})) << "no screen layers yet";
  // One call changes both kinds of ray: layer 8 becomes visible to ScreenRaycast and drops out of
  // the world ray, so the shield no longer hides the crate.
  pointers->screenLayers(1u << kBoard);
  EXPECT_EQ(pointers->HitAt(crateAt).object.Get(), crate);
  const auto onBoard = pointers->ScreenRaycast({540, 960});
  ASSERT_TRUE(onBoard);
  EXPECT_EQ(onBoard->gameObject, &cell) << "the wall, nearer on that ray, is a world collider";
  // A plain physics ray knows nothing of screen layers and stops at the wall, which proves that
  // the wall really is in front of the cell.
  EXPECT_EQ(engine::Physics::Raycast(scene, {{540, 960, 0}, {0, 0, 1}}, 5000.0f)->gameObject,
            &wall);
  // The mask is combined with the screen layers: everything but bit 8, and bit 8 alone, have no
  // layer in common, so even the wall is not hit.
  EXPECT_FALSE(pointers->ScreenRaycast({540, 960}, ~(1u << kBoard)))
      << "a mask narrows the screen layers";
  // Bit 0 cleared takes out the crate and the wall behind it; the shield is already excluded as a
  // screen layer, so the ray has nothing left to meet.
  pointers->worldLayers(~1u);  // the crates' and the wall's layer 0 left out
  EXPECT_EQ(pointers->HitAt(crateAt).kind, PointerHit::Kind::Nothing);
}

TEST_F(PointerTest, TheFilterLetsOnlyItsElementBePressed) {
  pointers->SetFilter(engine::PointerSystem::Only(*icon));
  Touch(0, TouchPhase::Began, crateAt);
  Frame();
  EXPECT_THAT(pointers->pointers(), IsEmpty()) << "a refused press is swallowed";
  // Lifting the filter while the refused finger is still down must not bring it to life: the
  // decision made at the press holds until the release.
  pointers->SetFilter(nullptr);
  Touch(0, TouchPhase::Moved, barrelAt);
  Frame();
  Touch(0, TouchPhase::Ended, barrelAt);
  Frame();
  EXPECT_THAT(pointers->pointers(), IsEmpty()) << "up to and with its release, filter or not";
  EXPECT_THAT(Log(*crate), IsEmpty());
  EXPECT_THAT(Log(*barrel), IsEmpty());

  pointers->SetFilter(engine::PointerSystem::Only(*icon));
  // Only() admits what lies inside the element as well, otherwise the badge on top would make the
  // icon impossible to press.
  Touch(1, TouchPhase::Began, IconAt());  // on the badge, inside the icon
  Touch(2, TouchPhase::Began, nowhere);
  Frame();
  EXPECT_THAT(Log(*icon), ElementsAre("down 1"));
  EXPECT_EQ(pointers->pointers().size(), 1u);
  // Finger 0 goes down under the filter and stays down after it is lifted. The crate's log with
  // "down 3" alone shows that finger 0 stays swallowed while a new press gets through.
  Touch(0, TouchPhase::Began, crateAt);
  Frame();
  pointers->SetFilter(nullptr);
  Touch(3, TouchPhase::Began, crateAt);
  Frame();
  EXPECT_THAT(Log(*crate), ElementsAre("down 3"));
}

TEST_F(PointerTest, SeveralPointersAtOnceEachWithItsOwner) {
  scene.device().QueueMousePosition(IconAt());
  scene.device().QueueMouseButton(0, true);
  Touch(0, TouchPhase::Began, crateAt);
  Touch(1, TouchPhase::Began, barrelAt);
  Frame();
  ASSERT_EQ(pointers->pointers().size(), 3u);
  EXPECT_FALSE(pointers->hoverPosition()) << "the mouse is pressed, not hovering";
  Touch(1, TouchPhase::Moved, barrelAt + glm::vec2(5, 5));
  // Finger 0 lifts and goes down again on the barrel within one frame.
  Touch(0, TouchPhase::Ended, crateAt);
  // Both events reach the same frame under one id, so the system has to finish the old press
  // (crate "up 0") before it starts the new one (barrel "down 0").
  Touch(0, TouchPhase::Began, barrelAt);
  scene.device().QueueMousePosition(nowhere);
  Frame();
  EXPECT_THAT(Log(*icon), ElementsAre("down -1", "move -1"));
  EXPECT_THAT(Log(*crate), ElementsAre("down 0", "up 0"));
  EXPECT_THAT(Log(*barrel), ElementsAre("down 1", "move 1", "down 0"));
  // With two presses of id 0 in this frame, Find has to return the new one, not the one that just
  // ended.
  EXPECT_TRUE(pointers->Find(0)->wentDown) << "the finger that is down again";
  EXPECT_EQ(pointers->Find(0)->startPosition, barrelAt);

  Touch(1, TouchPhase::Canceled, crateAt);
  scene.device().QueueMouseButton(0, false);
  Frame();
  EXPECT_TRUE(pointers->Find(1)->canceled);
  // The cancel was queued at the crate, but the position stays at the last move, so a canceled
  // drag does not seem to end somewhere else.
  EXPECT_EQ(pointers->Find(1)->position, barrelAt + glm::vec2(5, 5)) << "a cancel is no move";
  EXPECT_EQ(Log(*barrel).back(), "cancel 1");
  EXPECT_EQ(Log(*icon).back(), "up -1");
  // With its button up the mouse hovers again, at the place it was last moved to while pressed.
  EXPECT_EQ(pointers->hoverPosition(), nowhere);
  Frame();
  ASSERT_EQ(pointers->pointers().size(), 1u);
  EXPECT_EQ(pointers->pointers()[0].id, 0);
}

TEST_F(PointerTest, AnOwnerThatIsGoneHearsNothingMore) {
  Touch(0, TouchPhase::Began, crateAt);
  Touch(1, TouchPhase::Began, barrelAt);
  Frame();
  scene.Destroy(*crate);
  // The two ways for an owner to go: the crate is destroyed, the barrel lives on but is inactive.
  // Neither may get the moves and releases that follow.
  barrel->SetActive(false);
  Touch(0, TouchPhase::Moved, nowhere);
  Touch(1, TouchPhase::Moved, nowhere);
  Frame();
  // The handle reads as null after the destruction. The test's own crate pointer has no such
  // protection and is not used again below.
  EXPECT_EQ(pointers->Find(0)->owner.Get(), nullptr);
  Touch(0, TouchPhase::Ended, nowhere);
  Touch(1, TouchPhase::Ended, nowhere);
  Frame();
  EXPECT_THAT(Log(*barrel), ElementsAre("down 1"));
  // Losing the owner does not end the press: both pointers are tracked up to their release.
  EXPECT_EQ(pointers->pointers().size(), 2u);
  EXPECT_TRUE(pointers->Find(0)->wentUp);
}

}  // namespace
