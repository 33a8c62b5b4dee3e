// A screen element pinned to a world point: placed where the live camera shows the point after
// the camera moved in the frame, and shown only while its target is.
#include <gtest/gtest.h>

#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/scene/virtual_camera.h"
#include "core/ui/screen_anchor.h"
#include "core/ui/ui.h"

namespace {

TEST(ScreenAnchor, StandsOnItsPointThroughABlendAndComesAndGoesWithItsTarget) {
  engine::Scene scene;
  scene.MakeCurrent();
  engine::Camera& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
  auto& near = scene.CreateObject("Near").AddComponent<engine::VirtualCamera>();
  near.transform().position({0, 0, -10});
  auto& far = scene.CreateObject("Far").AddComponent<engine::VirtualCamera>();
  far.transform().position({2, 0, -30});
  far.priority = 1;
  auto& station = scene.CreateObject("Station");
  station.transform().position({1, 0, 0});
  auto& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& button = scene.CreateObject("Unlock", &canvas.transform());
  button.AddComponent<engine::RectTransform>();
  auto& anchor = button.AddComponent<engine::ScreenAnchor>();
  anchor.target = &station.transform();
  anchor.offset = {0, 1, 0};
  scene.Start();

  auto expectOnPoint = [&] {
    const glm::vec3 drawn = camera.WorldToScreenPoint({1, 1, 0});
    EXPECT_NEAR(button.transform().position().x, drawn.x, 1e-3f);
    EXPECT_NEAR(button.transform().position().y, drawn.y, 1e-3f);
  };
  scene.Frame(0.1f);
  expectOnPoint();
  far.priority = 20;
  scene.Frame(0.1f);
  scene.Frame(0.1f);
  expectOnPoint();  // in the middle of the blend, with the pose that is drawn

  station.SetActive(false);
  scene.Frame(0.1f);
  EXPECT_FALSE(button.activeSelf());
  station.SetActive(true);
  scene.Frame(0.1f);
  EXPECT_TRUE(button.activeSelf());
  expectOnPoint();
  scene.Destroy(station);
  scene.Frame(0.1f);
  scene.Frame(0.1f);
  EXPECT_FALSE(button.activeSelf()) << "a target that is gone hides it for good";
}

}  // namespace
