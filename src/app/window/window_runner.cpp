#include "app/window/window_runner.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <dlfcn.h>
#include <link.h>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "app/window/debug_overlay.h"
#include "app/window/gl.h"
#include "app/window/input_mapper.h"
#include "app/window/screenshot.h"
#include "app/window/shape_batches.h"
#include "app/window/shape_renderer.h"
#include "app/window/ui_items.h"
#include "app/window/ui_painter.h"
#include "core/input/device.h"
#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"

#ifndef GAME_FONT_PATH
#define GAME_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace app {

namespace {

constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
constexpr float kMaxFrameTime = 0.1f;
constexpr float kOverlayFontSize = 15.0f;  // in window coordinates

bool StopWanted(const WindowSettings& settings) { return settings.stop && settings.stop->load(); }

// Keeps every shared library that is loaded now loaded to the end of the process. SDL loads
// the X, GL and desktop-bus libraries itself and unloads them at SDL_Quit; some of them keep
// allocations for the life of the process, which a leak checker could then no longer tell
// apart from ours (their code is gone). Kept loaded, they are named and suppressed below; and
// a second window in the same process does not load them again.
void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// The SDL window, its GL context and ImGui's context with its two back ends, made and undone
// in pairs.
class Platform {
 public:
  // Returns nullptr, with the reason in error, when there is no display (or no GL 3.3).
  static std::unique_ptr<Platform> Open(bool vsync, int width, int height, std::string& error) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as fingers, never also as a mouse
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    auto platform = std::unique_ptr<Platform>(new Platform);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    platform->window = SDL_CreateWindow("Restaurant", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width > 0 ? width : kDefaultWidth, height > 0 ? height : kDefaultHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!platform->window) {
      error = SDL_GetError();
      return nullptr;
    }
    platform->context = SDL_GL_CreateContext(platform->window);
    if (!platform->context) {
      error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
      return nullptr;
    }
    SDL_GL_MakeCurrent(platform->window, platform->context);
    PinLoadedLibraries();
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    platform->imgui = true;
    ImGui::GetIO().IniFilename = nullptr;  // the overlay's layout is not worth a file
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(platform->window, platform->context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    return platform;
  }

  ~Platform() {
    if (imgui) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool imgui = false;

 private:
  Platform() = default;
};

class WindowLoop {
 public:
  WindowLoop(const WindowSettings& settings, Platform& platform)
      : options_(settings), platform_(platform), fonts_(GAME_FONT_PATH), input_(device_), deviceInUse_(device_) {}

  int Run() {
    UpdateSizes();
    if (!options_.screenshotPath.empty()) return RunScreenshot();
    return RunInteractive();
  }

 private:
  void UpdateSizes() {
    SDL_GetWindowSize(platform_.window, &windowSize_.x, &windowSize_.y);
    SDL_GL_GetDrawableSize(platform_.window, &drawableSize_.x, &drawableSize_.y);
    input_.SetSizes(windowSize_, drawableSize_);
    device_.SetScreenSize(std::max(drawableSize_.x, 1), std::max(drawableSize_.y, 1));
  }

  // Returns false when the window was asked to close.
  bool PollEvents(bool feedGame) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      ImGui_ImplSDL2_ProcessEvent(&event);
      if (event.type == SDL_QUIT) open = false;
      if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.CancelAll();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
      }
      if (!feedGame) continue;
      const bool pointerFree = !(overlay_.open && ImGui::GetIO().WantCaptureMouse);
      input_.Handle(event, pointerFree);
    }
    return open;
  }

  // One frame of the game, after what the settings feed first. The overlay's key is read from
  // the frame's keys, so that an input script's F1 opens it as the keyboard's does.
  void RunFrame(float dt) {
    if (options_.beforeFrame) options_.beforeFrame(device_, dt);
    engine::SceneManager::Frame(dt);
    if (device_.GetKeyDown("F1")) overlay_.open = !overlay_.open;
  }

  static engine::Scene* ActiveScene() {
    engine::Scene* scene = engine::SceneManager::active();
    if (scene && engine::Scene::Current() != scene) scene->MakeCurrent();
    return scene;
  }

  void Draw(engine::Scene* scene) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const float pixelsToImGui = windowSize_.x > 0 ? static_cast<float>(windowSize_.x) / static_cast<float>(drawableSize_.x) : 1.0f;
    // The UI first, so that the font atlas holds every size before the ImGui frame begins.
    std::vector<window::UiItem> items;
    if (scene) items = window::CollectUi(*scene, static_cast<float>(drawableSize_.y));
    fonts_.Prepare(items, kOverlayFontSize / pixelsToImGui, static_cast<double>(start) / static_cast<double>(SDL_GetPerformanceFrequency()));
    ImGui::GetIO().FontGlobalScale = pixelsToImGui;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    window::PaintUi(items, fonts_, *ImGui::GetBackgroundDrawList(), pixelsToImGui);
    if (scene) overlay_.Draw(*scene, stats_);
    ImGui::Render();

    glViewport(0, 0, drawableSize_.x, drawableSize_.y);
    const engine::Camera* camera = scene ? engine::LiveCamera(*scene) : nullptr;
    const glm::vec4 background = camera ? camera->backgroundColor : glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    batches_.clear();
    int drawCalls = 0;
    if (camera) {
      const glm::mat4 view = camera->viewMatrix(), projection = camera->projectionMatrix();
      window::CollectShapes(*scene, scene->time(), batches_);
      renderer_.Draw(batches_, view, projection);
      drawCalls = renderer_.drawCalls();
      renderer_.DrawLines(overlay_.Lines(*scene), projection * view);
    }
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    stats_.drawMilliseconds = Seconds(start, SDL_GetPerformanceCounter()) * 1000.0f;
    stats_.shapes = batches_.count();
    stats_.drawCalls = drawCalls;
    drawnSeconds_ += stats_.drawMilliseconds / 1000.0;
    ++drawnFrames_;
  }

  static float Seconds(Uint64 from, Uint64 to) {
    return static_cast<float>(static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency()));
  }

  int RunScreenshot() {
    const std::int64_t frames =
        std::max<std::int64_t>(1, options_.seconds > 0 ? std::llround(options_.seconds / static_cast<double>(options_.step)) : 1);
    for (std::int64_t i = 0; i < frames && !StopWanted(options_); ++i) {
      if ((i & 63) == 0 && !PollEvents(false)) return 0;
      RunFrame(options_.step);
    }
    UpdateSizes();
    Draw(ActiveScene());
    glFinish();
    glReadBuffer(GL_BACK);
    std::string error;
    if (!window::WriteScreenshot(options_.screenshotPath, drawableSize_.x, drawableSize_.y, error)) {
      std::fprintf(stderr, "restaurant: screenshot: %s\n", error.c_str());
      return 1;
    }
    SDL_GL_SwapWindow(platform_.window);
    std::printf("Screenshot of %d x %d pixels after %.2f game seconds written to %s\n", drawableSize_.x,
                drawableSize_.y, static_cast<double>(frames) * static_cast<double>(options_.step),
                options_.screenshotPath.c_str());
    return 0;
  }

  int RunInteractive() {
    const Uint64 begin = SDL_GetPerformanceCounter();
    Uint64 last = begin, statsStart = begin;
    int statsFrames = 0;
    double gameSeconds = 0.0;
    float dt = options_.fixedStep ? options_.step : 1.0f / 60.0f;  // the first has nothing to measure
    while (!StopWanted(options_) && PollEvents(true)) {
      UpdateSizes();
      RunFrame(dt);
      gameSeconds += dt;
      Draw(ActiveScene());
      SDL_GL_SwapWindow(platform_.window);

      const Uint64 now = SDL_GetPerformanceCounter();
      const float measured = Seconds(last, now);
      last = now;
      dt = options_.fixedStep ? options_.step : std::min(measured, kMaxFrameTime);
      ++statsFrames;
      if (const float span = Seconds(statsStart, now); span >= 0.5f) {
        stats_.framesPerSecond = static_cast<float>(statsFrames) / span;
        stats_.frameMilliseconds = span * 1000.0f / static_cast<float>(statsFrames);
        statsStart = now;
        statsFrames = 0;
      }
      if (options_.seconds >= 0 && gameSeconds >= options_.seconds - 1e-9) break;
    }
    const double wall = static_cast<double>(Seconds(begin, SDL_GetPerformanceCounter()));
    // Frame figures are for measured runs (--seconds); a player closing the window sees nothing.
    if (options_.seconds >= 0 && drawnFrames_ > 0 && wall > 0)
      std::printf("Window: %lld frames in %.1f s (%.1f frames per second), %.2f ms drawing a frame, %zu shapes\n",
                  static_cast<long long>(drawnFrames_), wall, static_cast<double>(drawnFrames_) / wall,
                  drawnSeconds_ * 1000.0 / static_cast<double>(drawnFrames_), batches_.count());
    return 0;
  }

  const WindowSettings& options_;
  Platform& platform_;
  window::ShapeRenderer renderer_;
  window::FontCache fonts_;
  engine::Device device_;
  window::InputMapper input_;
  engine::DeviceInUse deviceInUse_;
  window::DebugOverlay overlay_;
  window::ShapeBatches batches_;
  window::FrameStats stats_;
  glm::ivec2 windowSize_{kDefaultWidth, kDefaultHeight};
  glm::ivec2 drawableSize_{kDefaultWidth, kDefaultHeight};
  std::int64_t drawnFrames_ = 0;
  double drawnSeconds_ = 0.0;
};

}  // namespace

// Read by the leak checker of sanitizer builds (and by nothing else): the desktop bus library,
// which SDL starts for screen savers and input methods, keeps its connection data to the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int RunWindowed(const WindowSettings& settings) {
  std::string error;
  auto platform = Platform::Open(settings.screenshotPath.empty(), settings.width, settings.height, error);
  if (!platform) {
    std::printf("No display (%s): running headless.\n", error.c_str());
    std::fflush(stdout);
    return kNoDisplay;
  }
  // Errors of the game's frames and of the renderer's start go to the caller, after the window
  // has been closed.
  WindowLoop loop(settings, *platform);
  const int code = loop.Run();
  std::fflush(stdout);
  return code;
}

}  // namespace app
