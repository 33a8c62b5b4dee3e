// The two views and their helpers: the screen fit of PCam, the switch between the kitchen and the
// restaurant camera with its lock, and the small view components.
#include <gtest/gtest.h>

#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/screen.h"
#include "core/scene/transform.h"
#include "core/scene/virtual_camera.h"
#include "onboarding/cam_controller.h"
#include "onboarding/close_panel.h"
#include "onboarding/look_at.h"
#include "onboarding/p_cam.h"
#include "onboarding/tutorial.h"
#include "onboarding/video_effect.h"

namespace {

// Seconds per simulated frame. The waits below are multiples of it: 0.3 s is six frames and 0.25 s
// is five.
constexpr float kFrame = 0.05f;

// The half height is sceneWidth / width * height / 2, so 10 / 1080 * 1920 / 2 = 8.889. The
// landscape case would give 10 / 1920 * 1080 / 2 = 2.8125, which minHalfHeight raises to 6.
TEST(PCam, FitsTheWorldWidthToTheScreen) {
  game::PCam fit;
  fit.sceneWidth = 10.0f;
  EXPECT_NEAR(fit.FitHalfHeight(1080, 1920), 8.889f, 1e-3f);
  EXPECT_NEAR(fit.FitHalfHeight(1080, 2520), 11.667f, 1e-3f) << "a taller screen shows more height";
  fit.minHalfHeight = 6.0f;
  EXPECT_FLOAT_EQ(fit.FitHalfHeight(1920, 1080), 6.0f) << "a landscape screen keeps its depth";
}

struct Lens {
  engine::Scene scene{"lens"};
  engine::GameObject& object = scene.CreateObject("View");
  Lens() { scene.MakeCurrent(); }
};

TEST(PCam, MovesByTheChangeOfSizeAndSetsTheLens) {
  {
    Lens l;
    auto& camera = l.object.AddComponent<engine::Camera>();
    camera.orthographic = true;
    // Starts at exactly the size the fit gives for a 1080 by 1920 screen, so the first frame sees
    // no change of size and must leave the height alone.
    camera.orthographicSize = 10.0f / 1080.0f * 0.5f * 1920.0f;
    l.object.transform().position({1, 7, 2});
    auto& fit = l.object.AddComponent<game::PCam>();
    fit.multi = 2.0f;
    l.scene.Start();
    l.scene.Frame(kFrame);
    EXPECT_EQ(l.object.transform().position(), glm::vec3(1, 7, 2)) << "same size: the same height";
    engine::Screen::SetSize(1080, 2520);
    l.scene.Frame(kFrame);
    EXPECT_NEAR(camera.orthographicSize, 11.667f, 1e-3f);
    // The height moves by the old size minus the new one, times multi: (8.889 - 11.667) * 2 is
    // about -5.556, which takes y from 7 to about 1.444.
    EXPECT_NEAR(l.object.transform().position().y, 7.0f + (8.889f - 11.667f) * 2.0f, 1e-2f);
  }
  {
    Lens l;  // a perspective virtual camera: the width fits at the focus distance
    auto& shot = l.object.AddComponent<engine::VirtualCamera>();
    auto& fit = l.object.AddComponent<game::PCam>();
    fit.focusDistance = 20.0f;
    l.scene.Start();
    l.scene.Frame(kFrame);
    // Computed for a height of 1920 again, so the 2520 set in the first block must not carry over
    // into this scene.
    const float halfHeight = 10.0f / 1080.0f * 0.5f * 1920.0f;
    // Half the angle is atan(8.889 / 20), about 23.96 degrees, so the full field of view is about
    // 47.9.
    EXPECT_NEAR(shot.fieldOfView, glm::degrees(2.0f * std::atan(halfHeight / 20.0f)), 1e-3f);
  }
}

// Two views, a controller and a tutorial at a chosen step.
struct Views {
  // Declared before the scene, so it is destroyed after it and the scene never outlives its store.
  engine::SaveStore store;
  engine::Scene scene{"views"};
  engine::VirtualCamera* kit;
  engine::VirtualCamera* res;
  game::CamController* cc;
  game::Tutorial* tutorial;

  Views() {
    engine::UseSaveStore(scene, store);
    scene.MakeCurrent();
    scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    kit = &scene.CreateObject("Kitchen View").AddComponent<engine::VirtualCamera>();
    // The kitchen starts as the live view. A switch gives 10 to the chosen camera and 1 to the
    // other.
    kit->priority = 10;
    res = &scene.CreateObject("Restaurant View").AddComponent<engine::VirtualCamera>();
    res->priority = 1;
    cc = &scene.CreateObject("Cameras").AddComponent<game::CamController>();
    tutorial = &scene.CreateObject("Tutorial").AddComponent<game::Tutorial>();
    cc->kitCam = kit;
    cc->resCam = res;
    cc->tut = tutorial;
    // The link runs both ways: the controller tells the tutorial about a switch, and the tutorial
    // can reach the controller.
    tutorial->_cc = cc;
  }
  void Run(float seconds) {
    // The small slack absorbs the rounding of the summed steps, which could otherwise add a frame
    // to a wait.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) scene.Frame(kFrame);
  }
};

// The second switch comes 0.3 s after the first. At 0.55 s the lock is already off, although only
// 0.25 s have passed since the second switch, which therefore does not extend it.
TEST(CamController, ASwitchSetsThePrioritiesAndLocksForHalfASecondAfterTheFirst) {
  Views v;
  v.scene.Start();
  v.Run(kFrame);
  v.cc->ChangeRes();
  EXPECT_EQ(v.res->priority, 10);
  EXPECT_EQ(v.kit->priority, 1);
  EXPECT_TRUE(v.cc->SwitchLocked());
  v.Run(0.3f);
  v.cc->ChangeKit();  // its own release comes later, but the first one ends the lock
  EXPECT_EQ(v.kit->priority, 10);
  v.Run(0.25f);
  EXPECT_FALSE(v.cc->SwitchLocked());
  EXPECT_EQ(v.scene.System<engine::VirtualCameraSystem>().live(), v.kit);
}

TEST(CamController, TheRestaurantViewMovesTheTutorialOnOnlyAtStep7) {
  for (int step : {6, 7, 8}) {
    SCOPED_TRACE(step);
    Views v;
    // The step goes into the save before Start and into the field after the first frame, so the
    // tutorial holds it at the moment of the switch.
    v.store.SetInt("Tutoll", step);
    v.scene.Start();
    v.Run(kFrame);
    v.tutorial->tutorialCount = step;
    v.cc->ChangeRes();
    EXPECT_EQ(v.tutorial->tutorialCount, step == 7 ? 8 : step);
  }
}

TEST(ClosePanel, HidesEveryPanel) {
  engine::Scene scene;
  scene.MakeCurrent();
  auto& close = scene.CreateObject("Close").AddComponent<game::ClosePanel>();
  auto& a = scene.CreateObject("A");
  auto& b = scene.CreateObject("B");
  close.panels = {&a, &b};
  scene.Start();
  close.ClosePanelAllPanel();
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
}

// The bubble copies the camera's orientation and does not turn towards its position, so where the
// bubble stands has no effect on the result.
TEST(LookAt, FacesTheWayTheCameraFacesAfterItMoves) {
  engine::Scene scene;
  scene.MakeCurrent();
  auto& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
  camera.transform().eulerAngles({62, 30, 0});
  auto& bubble = scene.CreateObject("Bubble");
  bubble.transform().position({3, 2, 1});
  bubble.AddComponent<game::LookAt>();
  scene.Start();
  scene.Frame(kFrame);
  EXPECT_NEAR(glm::distance(bubble.transform().forward(), camera.transform().forward()), 0.0f,
              1e-4f);
  // Forward alone would leave the roll around the view axis open; with up it fixes the whole
  // rotation.
  EXPECT_NEAR(glm::distance(bubble.transform().up(), camera.transform().up()), 0.0f, 1e-4f);
}

TEST(VideoEffect, EachGHidesTheNextFoodFromTheLastAndThenNothing) {
  engine::Scene scene;
  scene.MakeCurrent();
  auto& effect = scene.CreateObject("Effect").AddComponent<game::VideoEffect>();
  auto& a = scene.CreateObject("A");
  auto& b = scene.CreateObject("B");
  effect.simpleFood = {&a, &b};
  // The index of the next food to hide, here the last of two. Each press hides that food and
  // lowers it: 1, 0, then -1, where it stays.
  effect.gTot = 1;
  scene.Start();
  auto pressG = [&] {
    // The key is queued first and the frame after it handles it, so one call is one press.
    scene.device().QueueKeyDown("g");
    scene.Frame(kFrame);
  };
  pressG();
  EXPECT_FALSE(b.activeSelf());
  EXPECT_TRUE(a.activeSelf());
  pressG();
  EXPECT_FALSE(a.activeSelf());
  pressG();  // all hidden: nothing happens, nothing breaks
  EXPECT_EQ(effect.gTot, -1);
}

}  // namespace
