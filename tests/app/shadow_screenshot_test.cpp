// The demo restaurant drawn by the window in this process, on a private X server: every agent
// in view stands on a blob shadow, so the floor just in front of a staff member's feet is darker
// than the floor beside them.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "agents/ai.h"
#include "app/window/window_runner.h"
#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "core/scene/transform.h"
#include "game_components.h"
#include "game_summary.h"
#include "png_image.h"
#include "support/temp_folder.h"
#include "xvfb.h"

namespace {

float Brightness(glm::vec3 p) { return p.x + p.y + p.z; }

// Staff with no other agent within reach, so that the floor round them shows only them.
std::vector<glm::vec3> LoneStaff(const engine::Scene& scene) {
  const auto agents = scene.FindObjectsOfType<game::AI>();
  std::vector<glm::vec3> lone;
  for (const game::AI* a : agents) {
    if (!a->isChef && !a->isWaiter) continue;
    const glm::vec3 p = a->transform().position();
    bool alone = true;
    for (const game::AI* b : agents)
      if (b != a && glm::length(b->transform().position() - p) < 1.8f) alone = false;
    if (alone) lone.push_back(p);
  }
  return lone;
}

TEST(ShadowScreenshot, TheFloorInFrontOfAStaffMembersFeetIsDarkerThanBesideThem) {
  test::Xvfb server;
  if (!server.ok()) GTEST_SKIP() << server.error();
  const std::string oldDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  setenv("DISPLAY", server.display().c_str(), 1);
  engine::SaveStore store;
  game::RegisterGameComponents();
  auto demo = std::make_unique<engine::Scene>("Demo", 7);
  engine::UseSaveStore(*demo, store);
  demo->MakeCurrent();
  const std::filesystem::path content = CONTENT_DIR;
  engine::LoadSceneFile(*demo, content / "scenes" / "restaurant_demo.json", content);
  game::BeginSummary();
  engine::SceneManager::Run(std::move(demo));
  const test::TempFolder folder;
  const auto png = folder / "shadow.png";
  app::WindowSettings options;
  // late enough that the quickest chefs (9 s a meal) have cooked and left their benches
  options.seconds = 14.0;
  options.screenshotPath = png.string();
  options.contentDir = content;
  const int code = app::RunWindowed(options);
  if (oldDisplay.empty())
    unsetenv("DISPLAY");
  else
    setenv("DISPLAY", oldDisplay.c_str(), 1);
  test::PngImage image;
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(image.Load(png.string()));

  const engine::Scene& scene = *engine::SceneManager::active();
  const engine::Camera& camera = *engine::Camera::main();
  const auto pixel = [&](glm::vec3 world) {
    const glm::vec3 s = camera.WorldToScreenPoint(world);
    return image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
  };
  // Only staff that the view shows above the board's panel, which covers the lower part, and not
  // a chef handing food over the counter, whose front hides the floor before the chef's feet.
  constexpr float kPanelTop = 800.0f / 1920.0f;
  const engine::GameObject* counter = scene.Find("Counter");
  ASSERT_NE(counter, nullptr);
  const float counterZ = counter->transform().position().z;
  std::vector<glm::vec3> staff;
  for (const glm::vec3& feet : LoneStaff(scene)) {
    if (feet.z > counterZ && feet.z < counterZ + 2.0f) continue;
    const glm::vec3 s = camera.WorldToScreenPoint(feet);
    if (s.z > 0 && s.x > 0 && s.x < image.width && s.y > image.height * (kPanelTop + 0.03f) &&
        s.y < image.height)
      staff.push_back(feet);
  }
  ASSERT_FALSE(staff.empty()) << "the demo has staff standing apart";
  int shaded = 0;
  for (const glm::vec3& feet : staff) {
    // Just in front of the feet, towards the camera, where the body does not cover the floor.
    const glm::vec3 front = feet + glm::vec3(0.0f, 0.04f, -0.36f);
    const float below = Brightness(pixel(front));
    const float beside = std::max(Brightness(pixel(front + glm::vec3(0.9f, 0, 0))),
                                  Brightness(pixel(front - glm::vec3(0.9f, 0, 0))));
    if (below < beside * 0.93f) ++shaded;
  }
  EXPECT_EQ(shaded, static_cast<int>(staff.size()))
      << "of " << staff.size() << " staff standing apart";
  engine::SceneManager::Reset();
}

}  // namespace
