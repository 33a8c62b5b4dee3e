// The window in this process, on a private X server: a small restaurant corner built in C++
// is drawn once and written as a PNG, which the test then looks at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/ui_element.h"
#include "app/window/window_runner.h"
#include "core/input/device.h"
#include "core/scene/animator.h"
#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/render_shape.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "core/scene/transform.h"
#include "core/ui/ui.h"
#include "png_image.h"
#include "support/temp_folder.h"
#include "xvfb.h"

namespace {

const glm::vec3 kFloorColour{0.25f, 0.55f, 0.30f};
const glm::vec3 kBarColour{0.10f, 0.10f, 0.18f};
const glm::vec3 kLabelColour{1.0f, 1.0f, 1.0f};

// Keeps an environment variable's value and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

engine::RenderShape& AddShape(engine::GameObject& o, engine::RenderShape::Shape shape,
                              glm::vec3 size, glm::vec3 colour,
                              glm::vec3 offset = glm::vec3(0.0f)) {
  auto& s = o.AddComponent<engine::RenderShape>();
  s.shape = shape;
  s.size = size;
  s.color = glm::vec4(colour, 1.0f);
  s.offset = offset;
  return s;
}

// A floor seen from above and in front, agents standing and walking on it, a money label in a
// bar at the top of the screen.
std::unique_ptr<engine::Scene> RestaurantCorner() {
  auto scene = std::make_unique<engine::Scene>("Corner");
  auto& camera = scene->CreateObject("Main Camera");
  camera.tag("MainCamera");
  auto& c = camera.AddComponent<engine::Camera>();
  c.backgroundColor = glm::vec4(0.55f, 0.7f, 0.85f, 1.0f);
  camera.transform().position({0.0f, 9.0f, -7.0f});
  camera.transform().LookAt({0.0f, 0.0f, 0.0f});

  auto& floor = scene->CreateObject("Floor");
  AddShape(floor, engine::RenderShape::Shape::Box, {30.0f, 0.2f, 30.0f}, kFloorColour,
           {0.0f, -0.1f, 0.0f});

  for (int i = 0; i < 6; ++i) {
    auto& agent = scene->CreateObject("Customer " + std::to_string(i));
    agent.transform().position({-3.0f + 1.2f * static_cast<float>(i), 0.0f, 2.0f});
    auto& model = scene->CreateObject("Model", &agent.transform());
    auto& animator = model.AddComponent<engine::Animator>();
    animator.SetBool("Walk", i % 2 == 0);
    AddShape(model, engine::RenderShape::Shape::Capsule, {0.5f, 1.2f, 0.5f}, {0.8f, 0.3f, 0.3f},
             {0, 0.6f, 0});
    auto& head = scene->CreateObject("Head", &model.transform());
    AddShape(head, engine::RenderShape::Shape::Sphere, glm::vec3(0.35f), {0.95f, 0.8f, 0.65f},
             {0, 1.4f, 0});
  }
  auto& table = scene->CreateObject("Table");
  table.transform().position({2.5f, 0.0f, -1.5f});
  AddShape(table, engine::RenderShape::Shape::Cylinder, {1.2f, 0.8f, 1.2f}, {0.6f, 0.4f, 0.2f},
           {0, 0.4f, 0});

  auto& canvasObject = scene->CreateObject("Canvas");
  canvasObject.AddComponent<engine::Canvas>();
  auto& bar = test::UiElement(*scene, "Top Bar", canvasObject.transform(), {0.5f, 1.0f},
                              {0.0f, -90.0f}, {1080.0f, 180.0f});
  bar.AddComponent<engine::Image>().color = glm::vec4(kBarColour, 1.0f);
  auto& money = test::UiElement(*scene, "Money", bar.transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                {600.0f, 120.0f});
  auto& text = money.AddComponent<engine::Text>();
  text.text = "12345";
  text.fontSize = 96.0f;
  text.color = glm::vec4(kLabelColour, 1.0f);
  return scene;
}

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new test::Xvfb(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_->ok()) GTEST_SKIP() << server_->error();
    display_.emplace("DISPLAY", server_->display().c_str());
  }
  void TearDown() override { engine::SceneManager::Reset(); }

  static test::Xvfb* server_;
  std::optional<ScopedEnv> display_;
};
test::Xvfb* WindowTest::server_ = nullptr;

TEST_F(WindowTest, ScreenshotShowsTheSceneAndTheMoneyLabel) {
  const test::TempFolder folder;
  const auto png = folder / "window.png";
  engine::SceneManager::Run(RestaurantCorner());
  app::WindowSettings options;
  options.seconds = 0.5;
  options.screenshotPath = png.string();
  const int code = app::RunWindowed(options);
  test::PngImage image;
  const bool loaded = image.Load(png.string());
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);

  // Where things are, as the engine sees them after the run (bottom-left origin, y up).
  engine::Scene& scene = *engine::SceneManager::active();
  const auto toImage = [&](glm::vec2 p) {
    return glm::ivec2(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
  };
  const glm::ivec2 floorPixel =
      toImage(glm::vec2(engine::Camera::main()->WorldToScreenPoint({-1.5f, 0.0f, -3.0f})));
  EXPECT_TRUE(test::IsShadeOf(image.At(floorPixel.x, floorPixel.y), kFloorColour))
      << "floor pixel " << image.At(floorPixel.x, floorPixel.y).x << " "
      << image.At(floorPixel.x, floorPixel.y).y << " " << image.At(floorPixel.x, floorPixel.y).z;

  // Agents stand out from the floor: somewhere between them and the camera the pixels are red.
  const int red = image.Count(0, 0, image.width, image.height, [](glm::vec3 p) {
    return test::IsShadeOf(p, {0.8f, 0.3f, 0.3f}, 0.3f, 1.05f, 0.05f);
  });
  EXPECT_GT(red, 200);

  // The label: text pixels inside its rectangle, on the bar's colour.
  const auto* label = scene.Find("Money")->GetComponent<engine::RectTransform>();
  const glm::vec2 half = label->screenSize() * 0.5f;
  const glm::ivec2 topLeft = toImage(label->screenCenter() + glm::vec2(-half.x, half.y));
  const glm::ivec2 bottomRight = toImage(label->screenCenter() + glm::vec2(half.x, -half.y));
  const int area = (bottomRight.x - topLeft.x) * (bottomRight.y - topLeft.y);
  const int text = image.Count(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y,
                               [](glm::vec3 p) { return test::Near(p, kLabelColour, 0.1f); });
  const int bar = image.Count(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y,
                              [](glm::vec3 p) { return test::Near(p, kBarColour); });
  EXPECT_GT(text, area / 50) << "too few text pixels in the label";
  EXPECT_GT(bar, area / 3) << "the bar does not show behind the label";
  EXPECT_EQ(image.Count(0, 0, image.width, 20,
                        [](glm::vec3 p) { return test::Near(p, kLabelColour, 0.1f); }),
            0)
      << "text pixels outside the label";
}

// The run-in before the first frame: once its progress bar is up, Escape, a touch lifted on the
// Skip button or a click on it (pushed as the window's own events) makes skip() true, and the
// welcome-back panel it returns is in the screenshot (its Collect button).
TEST_F(WindowTest, TheRunInSkipsOnEscapeATapOrAClickOnSkipThenItsPanelIsDrawn) {
  struct Case {
    const char* what;
    SDL_Event event;
  };
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  SDL_Event tap{};
  tap.type = SDL_FINGERUP;
  tap.tfinger.x = 0.5f;
  tap.tfinger.y = 548.0f / 960.0f;  // the Skip button, below the bar of the centred panel
  SDL_Event click{};                // the pointer is moved onto the button first
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 270;
  click.button.y = 548;
  for (const Case& c :
       {Case{"Escape", escape}, Case{"a tap on Skip", tap}, Case{"a click on Skip", click}}) {
    SCOPED_TRACE(c.what);
    const test::TempFolder folder;
    const auto png = folder / "run_in.png";
    engine::SceneManager::Run(RestaurantCorner());
    bool skipped = false;
    app::WindowSettings options;
    options.seconds = 0.1;
    options.screenshotPath = png.string();
    bool skippedEarly = false;
    options.runIn = [&](const app::RunInHooks& hooks) {
      hooks.progress(0.25);
      // A little longer than the bar's redraw interval: ImGui shows a new panel from its second
      // frame.
      for (int i = 0; i < 40; ++i, SDL_Delay(10)) skippedEarly = hooks.skip() || skippedEarly;
      SDL_Event event = c.event;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), event.button.x, event.button.y);
        SDL_PushEvent(&event);
        event.type = SDL_MOUSEBUTTONUP;
        for (int i = 0; i < 10; ++i, SDL_Delay(10)) hooks.skip();
      }
      SDL_PushEvent(&event);
      for (int i = 0; i < 200 && !skipped; ++i) {
        skipped = hooks.skip();
        SDL_Delay(10);
      }
      return std::optional(app::window::WelcomeBack{60.0, 1.0, 0.0f, 0});
    };
    ASSERT_EQ(app::RunWindowed(options), 0);
    EXPECT_FALSE(skippedEarly);
    EXPECT_TRUE(skipped);
    test::PngImage image;
    ASSERT_TRUE(image.Load(png.string()));
    EXPECT_GT(image.Count(0, 0, image.width, image.height,
                          [](glm::vec3 p) {
                            return test::Near(p, glm::vec3(app::window::kCollectColour), 0.06f);
                          }),
              1000)
        << "the panel's Collect button";
    engine::SceneManager::Reset();
  }
}

// Closing the window during the run-in skips the rest and ends the run before any game frame:
// no panel, no picture.
TEST_F(WindowTest, ClosingTheWindowDuringTheRunInSkipsAndEndsBeforeAnyFrame) {
  const test::TempFolder folder;
  const auto png = folder / "never.png";
  engine::Scene& scene = engine::SceneManager::Run(RestaurantCorner());
  bool skipped = false;
  app::WindowSettings options;
  options.seconds = 0.5;
  options.screenshotPath = png.string();
  options.runIn = [&](const app::RunInHooks& hooks) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    for (int i = 0; i < 200 && !skipped; ++i, SDL_Delay(10)) skipped = hooks.skip();
    return std::optional(app::window::WelcomeBack{60.0, 1.0, 0.0f, 0});
  };
  EXPECT_EQ(app::RunWindowed(options), 0);
  EXPECT_TRUE(skipped);
  EXPECT_EQ(scene.frameCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(png));
}

// The welcome-back panel over a running game: a tap or a click on its Collect button closes it,
// and the press on the panel never reaches the game's device. One window a test: a second
// window in the same process may find no display on a busy machine.
class WelcomeBackPanel : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WelcomeBackPanel, ClosesOnATapOrAClickOnCollectAndKeepsThePress) {
  constexpr int kX = 270, kY = 672;  // the Collect button of the centred panel, below its figures
  const bool touch = GetParam();
  engine::SceneManager::Run(RestaurantCorner());
  const std::size_t logged = engine::Log::Lines().size();
  int frame = 0, presses = 0;
  app::WindowSettings options;
  options.seconds = 3.0;  // time enough for the frames below on a slow software renderer
  options.runIn = [](const app::RunInHooks&) {
    return std::optional(app::window::WelcomeBack{3600.0, 57998.0, 121.0f, 105});
  };
  options.beforeFrame = [&](engine::Device& device, float) {
    for (const engine::PointerInput& input : device.queuedPointerInputs())
      presses += input.kind == engine::PointerInput::Kind::Press ? 1 : 0;
    ++frame;
    // The mouse comes onto the panel before it clicks, as a player's does; for a touch it
    // stays off the panel, so that ImGui does not hold the pointer.
    if (frame == 3)
      SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), touch ? 10 : kX, touch ? 10 : kY);
    if (frame != 6) return;
    SDL_Event down{}, up{};
    if (touch) {
      down.type = SDL_FINGERDOWN;
      down.tfinger.x = static_cast<float>(kX) / 540.0f;
      down.tfinger.y = static_cast<float>(kY) / 960.0f;
      up = down;
      up.type = SDL_FINGERUP;
    } else {
      down.type = SDL_MOUSEBUTTONDOWN;
      down.button.button = SDL_BUTTON_LEFT;
      down.button.x = kX;
      down.button.y = kY;
      up = down;
      up.type = SDL_MOUSEBUTTONUP;
    }
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
  };
  ASSERT_EQ(app::RunWindowed(options), 0);
  const std::vector<std::string> lines(
      engine::Log::Lines().begin() + static_cast<std::ptrdiff_t>(logged),
      engine::Log::Lines().end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "The welcome-back panel is closed"), lines.end());
  EXPECT_EQ(presses, 0) << "the press on the panel went to the game";
}

INSTANTIATE_TEST_SUITE_P(TapAndClick, WelcomeBackPanel, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Tap" : "Click";
                         });

TEST(WindowWithoutDisplay, ReportsNoDisplaySoTheCallerRunsHeadless) {
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  engine::SceneManager::Run(std::make_unique<engine::Scene>("Empty"));
  testing::internal::CaptureStdout();
  const int code = app::RunWindowed(app::WindowSettings{});
  const std::string output = testing::internal::GetCapturedStdout();
  engine::SceneManager::Reset();
  EXPECT_EQ(code, app::kNoDisplay);
  EXPECT_NE(output.find("No display"), std::string::npos) << output;
}

}  // namespace
