// The default restaurant's two views frame everything that works in them, between the top bar
// and the view's panel (below it on portrait screens from 9:16 to 9:21, beside it on landscape
// windows), also after the switch from the other view.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/render_shape.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"
#include "core/ui/ui.h"
#include "game_components.h"
#include "onboarding/cam_controller.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
  int width, height;
};

// The corners of every shape of the object and its shown children, in the world.
void AddCorners(const engine::GameObject& object, std::vector<glm::vec3>& out) {
  for (const engine::RenderShape* shape : object.GetComponentsInChildren<engine::RenderShape>()) {
    const engine::Transform& t = shape->transform();
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                             (i & 4) ? 0.5f : -0.5f);
      out.push_back(t.TransformPoint(shape->offset + corner * shape->size));
    }
  }
}

// The screen's part between the top bar and the panel, in pixels from the bottom and the left:
// on a portrait screen the panel is below, on a landscape one beside it at the right.
struct Band {
  float bottom, top;
  float right;
};

Band BandOf(engine::Scene& scene, const char* panelPath) {
  // Found shown or hidden: the panel of the other view is hidden, its rectangle the same.
  auto edge = [&](const char* path) -> const engine::RectTransform* {
    const engine::Transform* root =
        scene.Find("Canvas") ? &scene.Find("Canvas")->transform() : nullptr;
    const std::string below = std::string(path).substr(std::string("Canvas/").size());
    const engine::Transform* found = root ? root->Find(below) : nullptr;
    const engine::GameObject* o = found ? &found->gameObject() : nullptr;
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<engine::RectTransform>() : nullptr;
  };
  const engine::RectTransform* panel = edge(panelPath);
  const engine::RectTransform* bar = edge("Canvas/Top Bar");
  if (!panel || !bar) return {};
  const float top = bar->screenCenter().y - bar->screenSize().y * 0.5f;
  const float screenWidth = static_cast<float>(scene.device().screenWidth());
  if (screenWidth > static_cast<float>(scene.device().screenHeight()))
    return {0.0f, top, panel->screenCenter().x - panel->screenSize().x * 0.5f};
  return {panel->screenCenter().y + panel->screenSize().y * 0.5f, top, screenWidth};
}

struct View {
  const char* name;
  const char* button;  // the controller's action
  const char* panel;
  std::vector<std::string> objects;
  float bubbleHeight;  // an order bubble's top above each table's seat; 0: none
};

const std::vector<View>& Views() {
  static const std::vector<View> views = {
      {"kitchen",
       "ChangeKit",
       "Canvas/Kitchen Panel",
       {"Fry Slot", "Burger Slot", "Pizza Slot", "Sushi Slot", "Counter"},
       0.0f},
      {"restaurant",
       "ChangeRes",
       "Canvas/Restaurant Panel",
       {"Table 1", "Table 2", "Table 3", "Table 4", "Table 5 Slot", "Table 6 Slot", "Table 7 Slot",
        "Table 8 Slot", "Waiter Station", "Cashier", "Entrance", "Exit", "Counter"},
       3.0f},
  };
  return views;
}

TEST(ViewFraming, EachViewShowsWhatWorksInItOnEveryScreen) {
  game::RegisterGameComponents();
  for (const Screen screen : {Screen{1080, 1920}, Screen{540, 960}, Screen{1080, 2340},
                              Screen{1080, 2520}, Screen{1920, 1080}, Screen{1280, 720}}) {
    for (const View& view : Views()) {
      SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " +
                   view.name);
      engine::SaveStore store;
      engine::Scene scene("restaurant.json", 3);
      engine::UseSaveStore(scene, store);
      scene.MakeCurrent();
      scene.device().SetScreenSize(screen.width, screen.height);
      engine::LoadSceneFile(scene, fs::path(CONTENT_DIR) / "scenes" / "restaurant.json",
                            CONTENT_DIR);
      scene.Start();
      // The other view first, so that the view is reached by a switch and its blend.
      auto* cameras = scene.Find("Views")->GetComponent<game::CamController>();
      if (view.button == std::string("ChangeKit"))
        cameras->ChangeRes();
      else
        cameras->ChangeKit();
      for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 30.0f);
      if (view.button == std::string("ChangeKit"))
        cameras->ChangeKit();
      else
        cameras->ChangeRes();
      for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 30.0f);

      const Band band = BandOf(scene, view.panel);
      const engine::Camera* camera = engine::Camera::main();
      ASSERT_NE(camera, nullptr);
      for (const std::string& name : view.objects) {
        const engine::GameObject* object = scene.Find(name);
        ASSERT_NE(object, nullptr) << name;
        std::vector<glm::vec3> points;
        AddCorners(*object, points);
        if (view.bubbleHeight > 0.0f)
          if (const engine::Transform* seat = object->transform().Find("Seat"))
            points.push_back(seat->position() + glm::vec3(0, view.bubbleHeight, 0));
        for (const glm::vec3& p : points) {
          const glm::vec3 s = camera->WorldToScreenPoint(p);
          EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.x <= band.right && s.y >= band.bottom &&
                      s.y <= band.top)
              << name << " at (" << p.x << ", " << p.y << ", " << p.z << ") is drawn at (" << s.x
              << ", " << s.y << "), outside x 0.." << band.right << ", y " << band.bottom << ".."
              << band.top;
        }
      }
    }
  }
}

}  // namespace
