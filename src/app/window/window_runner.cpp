#include "app/window/window_runner.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "app/platform/browser.h"
#include "app/window/audio_mixer.h"
#include "app/window/audio_output.h"
#include "app/window/debug_overlay.h"
#include "app/window/feedback.h"
#include "app/window/frame_pacer.h"
#include "app/window/frame_times.h"
#include "app/window/gl.h"
#include "app/window/haptics.h"
#include "app/window/imgui_draw.h"
#include "app/window/input_mapper.h"
#include "app/window/model_library.h"
#include "app/window/motion_tracker.h"
#include "app/window/multisample_target.h"
#include "app/window/run_in_panels.h"
#include "app/window/screenshot.h"
#include "app/window/shape_batches.h"
#include "app/window/shape_renderer.h"
#include "app/window/ui_items.h"
#include "app/window/ui_painter.h"
#include "core/input/device.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/camera.h"
#include "core/scene/camera_system.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "core/ui/settings_controls.h"

#ifndef GAME_FONT_PATH
#define GAME_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace app {

namespace {

// Clears the colour to background and the depth to the far plane (WebGL knows only the float
// form of the depth clear).
void ClearScreen(const glm::vec4& background) {
  glClearColor(background.x, background.y, background.z, 1.0f);
#ifdef __EMSCRIPTEN__
  glClearDepthf(1.0f);
#else
  glClearDepth(1.0);
#endif
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
constexpr float kMaxFrameTime = 0.1f;
constexpr float kOverlayFontSize = 15.0f;  // in window coordinates
constexpr int kMultisamples = 4;
constexpr double kDisplayFrame = 1.0 / 60.0;
constexpr float kLargeTextScale = 1.2f;
// Seconds of wall time between the run-in's event polls, and between its progress frames when
// the player does nothing: drawing costs the run-in its time, and a bar moves slowly anyway.
constexpr double kRunInPollInterval = 1.0 / 30.0;
constexpr double kRunInDrawInterval = 0.25;

bool StopWanted(const WindowSettings& settings) { return settings.stop && settings.stop->load(); }

// The game's own rounded font from the content, else the system's plain one.
std::string FontPath(const std::filesystem::path& contentDir) {
  const std::filesystem::path own = contentDir / "fonts" / "Comfortaa-Bold.ttf";
  std::error_code error;
  return !contentDir.empty() && std::filesystem::exists(own, error) ? own.string() : GAME_FONT_PATH;
}

// Whether the current GL context draws on the processor (llvmpipe, softpipe and the like).
bool IsSoftwareRenderer() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer) return false;
  const std::string name(renderer);
  for (const char* software : {"llvmpipe", "softpipe", "Software", "SwiftShader"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

// Keeps every shared library that is loaded now loaded to the end of the process. SDL loads
// the X, GL and desktop-bus libraries itself and unloads them at SDL_Quit; some of them keep
// allocations for the life of the process, which a leak checker could then no longer tell
// apart from ours (their code is gone). Kept loaded, they are named and suppressed below; and
// a second window in the same process does not load them again.
void PinLoadedLibraries() {
#ifndef __EMSCRIPTEN__
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name)
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

// The SDL window, its GL context and ImGui's context with its two back ends, made and undone
// in pairs.
class Platform {
 public:
  // Returns nullptr, with the reason in error, when there is no display (or no GL 3.3).
  // Asks for multisampled anti-aliasing first and opens without it where the driver has none.
  static std::unique_ptr<Platform> Open(bool vsync, bool screenshot, glm::ivec2 size,
                                        std::string& error) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS,
                "0");  // touches come as fingers, never also as a mouse
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    // The offscreen and dummy drivers open a window that nobody sees: no display, unless the
    // run only wants a screenshot.
    if (!screenshot) {
      const char* driver = SDL_GetCurrentVideoDriver();
      const std::string name = driver ? driver : "";
      if (name == "offscreen" || name == "dummy") {
        error = "only SDL's " + name + " video driver, which shows nothing";
        SDL_Quit();
        return nullptr;
      }
    }
    // One window and context, without multisampling: on a hardware renderer the scene is
    // drawn into a multisampled target of its own (multisample_target.h), so that finding out
    // which renderer it is never costs a second window and context.
    auto platform = std::unique_ptr<Platform>(new Platform);
    if (!platform->OpenWindow(size, error)) return nullptr;
    SDL_GL_MakeCurrent(platform->window, platform->context);
    // A software renderer pays for every sample on the processor: a third of the frame rate
    // for smoother edges is not worth it there. The browser hides which renderer draws a
    // context: the page tells.
    const bool onTheProcessor =
        platform::kBrowser ? platform::DrawsOnTheProcessor() : IsSoftwareRenderer();
    platform->samples = onTheProcessor ? 0 : kMultisamples;
    PinLoadedLibraries();
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    platform->imgui = true;
    ImGui::GetIO().IniFilename = nullptr;  // the overlay's layout is not worth a file
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(platform->window, platform->context);
    ImGui_ImplOpenGL3_Init(platform::kBrowser ? "#version 300 es" : "#version 330 core");
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    return platform;
  }

  bool OpenWindow(glm::ivec2 size, std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    if (platform::kBrowser) {  // WebGL 2
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    } else {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    // The page sizes its canvas's pixels itself (platform::FitCanvas), at a capped pixel ratio.
    const Uint32 highDpi = platform::kBrowser ? 0 : SDL_WINDOW_ALLOW_HIGHDPI;
    window = SDL_CreateWindow("Restaurant", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                              size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | highDpi);
    if (!window) {
      error = SDL_GetError();
      return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
      error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
      return false;
    }
    return true;
  }

  void CloseWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
  }

  ~Platform() {
    if (imgui) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    CloseWindow();
    SDL_Quit();
  }
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int samples = 0;  // of the scene's multisampling; 0 without
  bool imgui = false;

 private:
  Platform() = default;
};

class WindowLoop {
 public:
  WindowLoop(const WindowSettings& settings, Platform& platform)
      : options_(settings),
        platform_(platform),
        fonts_(FontPath(settings.contentDir)),
        input_(device_),
        deviceInUse_(device_),
        multisample_(platform.samples),
        models_(settings.contentDir / "models") {}

  int Run() {
    UpdateSizes();
    if (options_.audio) {
      mixer_.MakeSoundsInBackground();
      audio_ = std::make_unique<window::AudioOutput>(mixer_);
      haptics_ = std::make_unique<window::Haptics>();
    }
#ifdef __EMSCRIPTEN__
    if (options_.screenshotPath.empty()) {
      RunInBrowser();
      return 0;
    }
#endif
    if (options_.runIn && !RunIn()) return 0;
    if (!options_.screenshotPath.empty()) return RunScreenshot();
    return RunInteractive();
  }

 private:
  void UpdateSizes() {
    platform::FitCanvas();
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
      if (IsInput(event.type)) {
        pacer_.Input(Now());
        inputSeen_ = true;
      }
      if (event.type == SDL_KEYDOWN && IsSkipKey(event.key.keysym.sym)) skipKeyDown_ = true;
      if (event.type == SDL_WINDOWEVENT) {
        TrackVisibility(event.window.event);
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.CancelAll();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_RESTORED)
          repaint_ = true;
      }
      const bool onPanel = TouchOnPanel(event);
      if (!feedGame) continue;
      const bool pointerFree =
          !((overlay_.open || PanelUp()) && ImGui::GetIO().WantCaptureMouse) && !onPanel;
      input_.Handle(event, pointerFree);
    }
    return open;
  }

  // Whether event is a touch on the panel that is up (the run-in's or the welcome-back one),
  // which the game does not get; a touch lifted on its button presses it (panelTapped_).
  bool TouchOnPanel(const SDL_Event& event) {
    if (!panelShown_) return false;
    // The welcome-back panel is the game's UI, not ImGui's: the mouse presses its button here.
    if (PanelUp() && (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
        event.button.which != SDL_TOUCH_MOUSEID) {
      const auto x = static_cast<float>(event.button.x), y = static_cast<float>(event.button.y);
      if (event.type == SDL_MOUSEBUTTONUP && panelPlace_.OnButton(x, y)) panelTapped_ = true;
      return panelPlace_.OnPanel(x, y);
    }
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERUP &&
        event.type != SDL_FINGERMOTION)
      return false;
    const float x = event.tfinger.x * static_cast<float>(windowSize_.x);
    const float y = event.tfinger.y * static_cast<float>(windowSize_.y);
    if (event.type == SDL_FINGERUP && panelPlace_.OnButton(x, y)) panelTapped_ = true;
    return event.type == SDL_FINGERDOWN && panelPlace_.OnPanel(x, y);
  }

  static bool IsSkipKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_SPACE; }

  static bool IsInput(Uint32 type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL || type == SDL_FINGERDOWN || type == SDL_FINGERUP ||
           type == SDL_FINGERMOTION || type == SDL_KEYDOWN || type == SDL_KEYUP ||
           type == SDL_TEXTINPUT;
  }

  void TrackVisibility(Uint8 windowEvent) {
    switch (windowEvent) {
      case SDL_WINDOWEVENT_MINIMIZED: pacer_.SetMinimised(true); break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED: pacer_.SetMinimised(false); break;
      case SDL_WINDOWEVENT_HIDDEN: pacer_.SetHidden(true); break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED: pacer_.SetHidden(false); break;
      default: break;
    }
  }

  static double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
  }

  // One frame of the game, after what the settings feed first. The overlay's key is read from
  // the frame's keys, so that an input script's F1 opens it as the keyboard's does.
  void RunFrame(float dt) {
    if (options_.beforeFrame) options_.beforeFrame(device_, dt);
    engine::SceneManager::Frame(dt);
    if (device_.GetKeyDown("F1")) overlay_.open = !overlay_.open;
    if (PanelUp() && (panelTapped_ || device_.GetKeyDown("Escape") || device_.GetKeyDown("Return")))
      ClosePanel();
    if (engine::Scene* scene = ActiveScene())
      cues_ = feedback_.Update(*scene, Presentation(), dt);
    else
      feedback_.Reset();
    PlaySounds();
  }

  void PlaySounds() {
    mixer_.SetSoundOn(engine::PreferenceOn(engine::kSoundPreference, true));
    mixer_.SetMusicOn(engine::PreferenceOn(engine::kMusicPreference, true));
    for (window::Cue cue : cues_) mixer_.Play(cue);
    if (haptics_ && engine::PreferenceOn(engine::kHapticsPreference, false))
      for (window::Cue cue : cues_) haptics_->Play(cue);
  }

  static engine::Scene* ActiveScene() {
    engine::Scene* scene = engine::SceneManager::active();
    if (scene && engine::Scene::Current() != scene) scene->MakeCurrent();
    return scene;
  }

  // Runs the settings' run-in, drawing its progress once it reports any and polling the window
  // for a skip a few dozen times a second of wall time. Returns false when the window was closed
  // or the program asked to stop meanwhile: the run-in's skip credits the rest, then the window
  // closes as it would have.
  bool RunIn() {
    bool open = true, skip = false, showing = false, stopped = false;
    double fraction = 0.0, lastPoll = Now(), lastDraw = 0.0;
    const auto draw = [&](double now) {
      lastDraw = now;
      inputSeen_ = false;
      if (DrawProgress(fraction)) skip = true;
    };
    RunInHooks hooks;
    hooks.skip = [&] {
      if (const double now = Now(); now - lastPoll >= kRunInPollInterval) {
        lastPoll = now;
        open = PollEvents(false) && open;
        stopped = stopped || StopWanted(options_);
        if (stopped || skipKeyDown_ || panelTapped_) skip = true;
        // The Skip button answers a pointer at once; otherwise the bar moves a few times a second.
        if (showing && (inputSeen_ || now - lastDraw >= kRunInDrawInterval)) draw(now);
      }
      return skip || !open;
    };
    hooks.progress = [&](double done) {
      fraction = done;
      if (!showing) engine::Log::Write("The time away's progress bar is up");
      showing = true;
      draw(Now());
    };
    // The progress frames are not paced by the display: waiting for it would slow the run.
    const int swapInterval = SDL_GL_GetSwapInterval();
    SDL_GL_SetSwapInterval(0);
    panel_ = options_.runIn(hooks);
    SDL_GL_SetSwapInterval(swapInterval);
    skipKeyDown_ = panelTapped_ = panelShown_ = false;
    if (!open || stopped) return false;
    if (PanelUp()) engine::Log::Write("The welcome-back panel is up");
    return true;
  }

  // One frame of the progress panel alone; returns whether the player asked to skip.
  bool DrawProgress(double fraction) {
    UpdateSizes();
    const float pixelsToImGui = PixelsToImGui();
    std::vector<window::UiItem> items;
    PrepareFonts(items, true, pixelsToImGui);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const bool skip = window::DrawProgressPanel(fraction, PanelFont(), panelPlace_);
    panelShown_ = true;
    ImGui::Render();
    glViewport(0, 0, drawableSize_.x, drawableSize_.y);
    // The restaurant as the run has it so far, behind the bar.
    engine::Scene* scene = ActiveScene();
    const engine::Camera* camera = scene ? engine::LiveCamera(*scene) : nullptr;
    const glm::vec4 background =
        camera ? camera->backgroundColor : glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
    ClearScreen(background);
    if (camera) {
      batches_.clear();
      window::CollectShapes(*scene, scene->time(), batches_);
      renderer_.Draw(batches_, camera->viewMatrix(), camera->projectionMatrix());
    }
    imguiDrawer_.Draw(ImGui::GetDrawData());
    SDL_GL_SwapWindow(platform_.window);
    return skip;
  }

  bool PanelUp() const { return panel_.has_value(); }

  void ClosePanel() {
    panel_.reset();
    panelShown_ = panelTapped_ = false;
    engine::Log::Write("The welcome-back panel is closed");
  }

  float PixelsToImGui() const {
    return windowSize_.x > 0
               ? static_cast<float>(windowSize_.x) / static_cast<float>(drawableSize_.x)
               : 1.0f;
  }

  float PanelFontSize() const { return window::RunInFontSize(static_cast<float>(drawableSize_.y)); }
  ImFont* PanelFont() const { return fonts_.Get(PanelFontSize()); }

  // Builds the fonts that items need, and the panels' font too when withPanel is set, before
  // the ImGui frame begins.
  void PrepareFonts(std::vector<window::UiItem>& items, bool withPanel, float pixelsToImGui) {
    if (withPanel) {
      window::UiItem font;
      font.kind = window::UiItem::Kind::Text;
      font.pixelSize = PanelFontSize();
      items.push_back(font);
    }
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    fonts_.Prepare(items, kOverlayFontSize / pixelsToImGui, now);
    if (withPanel) items.pop_back();
    ImGui::GetIO().FontGlobalScale = pixelsToImGui;
  }

  // Gathers what the next picture shows (the UI items, the shapes, the camera) without
  // drawing, and returns its signature.
  std::uint64_t Collect(engine::Scene* scene) {
    items_.clear();
    camera_ = scene ? engine::LiveCamera(*scene) : nullptr;
    if (scene) items_ = window::CollectUi(*scene, static_cast<float>(drawableSize_.y));
    if (engine::PreferenceOn(engine::kLargeTextPreference, false))
      window::EnlargeText(items_, kLargeTextScale);
    feedback_.Decorate(camera_, glm::vec2(drawableSize_), items_);
    if (PanelUp()) {
      window::AddWelcomePanel(*panel_, glm::vec2(drawableSize_), PixelsToImGui(), items_,
                              panelPlace_);
      panelShown_ = true;
    }
    batches_.clear();
    if (camera_) window::CollectShapes(*scene, scene->time(), batches_, &models_, &motion_);
    return window::PictureSignature(batches_, items_);
  }

  // Whether the collected picture must be drawn: it changed, ImGui shows something of its own
  // (the overlay or a panel, which answer the pointer), or the window lost what it showed.
  bool MustDraw(std::uint64_t signature) const {
    return signature != signature_ || repaint_ || overlay_.open || PanelUp() ||
           !options_.notice.empty();
  }

  void Draw(engine::Scene* scene) { Render(scene, Collect(scene)); }

  // Draws the collected picture into the back buffer.
  void Render(engine::Scene* scene, std::uint64_t signature) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const float pixelsToImGui = PixelsToImGui();
    // The fonts first, so that every size is built before the ImGui frame begins.
    PrepareFonts(items_, false, pixelsToImGui);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    window::PaintUi(items_, fonts_, *ImGui::GetBackgroundDrawList(), pixelsToImGui);
    overlay_.top =
        window::TopBarBottom(items_, static_cast<float>(drawableSize_.y)) * pixelsToImGui + 8.0f;
    if (scene) overlay_.Draw(*scene, stats_);
    if (!options_.notice.empty()) DrawNotice(options_.notice);
    ImGui::Render();

    const bool multisampled = camera_ && multisample_.Begin(drawableSize_);
    glViewport(0, 0, drawableSize_.x, drawableSize_.y);
    const glm::vec4 background =
        camera_ ? camera_->backgroundColor : glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
    ClearScreen(background);
    int drawCalls = 0;
    if (camera_) {
      const glm::mat4 view = camera_->viewMatrix(), projection = camera_->projectionMatrix();
      renderer_.Draw(batches_, view, projection, &models_);
      drawCalls = renderer_.drawCalls();
      renderer_.DrawLines(overlay_.Lines(*scene), projection * view);
    }
    if (multisampled) multisample_.Resolve();
    imguiDrawer_.Draw(ImGui::GetDrawData());

    stats_.drawMilliseconds = Seconds(start, SDL_GetPerformanceCounter()) * 1000.0f;
    stats_.shapes = batches_.count();
    signature_ = signature;
    repaint_ = false;
    stats_.drawCalls = drawCalls;
    drawnSeconds_ += stats_.drawMilliseconds / 1000.0;
    ++drawnFrames_;
  }

  // A line across the top of the window that stays: what the player must know (the game is not
  // saving).
  static void DrawNotice(const std::string& text) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(120, 20, 20, 230));
    ImGui::Begin("Notice", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav);
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::End();
    ImGui::PopStyleColor();
  }

  static float Seconds(Uint64 from, Uint64 to) {
    return static_cast<float>(static_cast<double>(to - from) /
                              static_cast<double>(SDL_GetPerformanceFrequency()));
  }

  int RunScreenshot() {
    const std::int64_t frames = std::max<std::int64_t>(
        1, options_.seconds > 0
               ? std::llround(options_.seconds / static_cast<double>(options_.step))
               : 1);
    for (std::int64_t i = 0; i < frames && !StopWanted(options_); ++i) {
      if ((i & 63) == 0 && !PollEvents(false)) return 0;
      RunFrame(options_.step);
    }
    UpdateSizes();
    // ImGui lays a new panel out in its first frame and shows it from the second.
    if (PanelUp()) Draw(ActiveScene());
    Draw(ActiveScene());
    glFinish();
#ifndef __EMSCRIPTEN__
    glReadBuffer(GL_BACK);  // WebGL reads the canvas's own picture
#endif
    std::string error;
    if (!window::WriteScreenshot(options_.screenshotPath, drawableSize_.x, drawableSize_.y,
                                 error)) {
      std::fprintf(stderr, "restaurant: screenshot: %s\n", error.c_str());
      return 1;
    }
    SDL_GL_SwapWindow(platform_.window);
    std::printf("Screenshot of %d x %d pixels after %.2f game seconds written to %s\n",
                drawableSize_.x, drawableSize_.y,
                static_cast<double>(frames) * static_cast<double>(options_.step),
                options_.screenshotPath.c_str());
    return 0;
  }

  int RunInteractive() {
    BeginInteractive();
    while (InteractiveFrame(true)) {
    }
    return EndInteractive();
  }

  void BeginInteractive() {
    loop_ = {};
    loop_.begin = loop_.last = loop_.statsStart = SDL_GetPerformanceCounter();
  }

  // One pass of the interactive loop: events, the game's steps, the picture (drawn only when it
  // changed), then (when pace is set) the wait for the next frame; without it the caller waits
  // loop_.interval. False once the window is to close.
  bool InteractiveFrame(bool pace) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    if (StopWanted(options_) || !PollEvents(true)) return false;
    UpdateSizes();
    // At full rate a long frame is a hitch and the game's step is clamped; at a lowered rate
    // the time between frames is made up in steps, so that the game runs at its own pace.
    // A recording runs one fixed step a frame, so that its replay runs the same frames.
    const int steps =
        loop_.throttled && !options_.fixedStep
            ? std::clamp(static_cast<int>(std::ceil(loop_.measured / kMaxFrameTime)), 1, 10)
            : 1;
    const float dt = options_.fixedStep ? options_.step
                     : loop_.throttled  ? loop_.measured / static_cast<float>(steps)
                                        : std::min(loop_.measured, kMaxFrameTime);
    for (int i = 0; i < steps; ++i) {
      RunFrame(std::min(dt, kMaxFrameTime));
      loop_.gameSeconds += std::min(dt, kMaxFrameTime);
    }
    bool drawn = false;
    if (pacer_.drawing()) {
      engine::Scene* scene = ActiveScene();
      const std::uint64_t signature = Collect(scene);
      if (MustDraw(signature)) {
        Render(scene, signature);
        SDL_GL_SwapWindow(platform_.window);
        drawn = true;
        const bool first = frameTimes_.drawn() == 0;
        frameTimes_.Drawn(Seconds(frameStart, SDL_GetPerformanceCounter()) * 1000.0,
                          first ? window::MillisecondsSinceProcessStart() : 0.0);
        if (first) {
          // The models the first picture did not need (a plate, a food) load now, so that the
          // first one to appear later costs its frame nothing.
          models_.LoadAll();
          renderer_.Upload(models_);
        }
      } else {
        frameTimes_.Skipped();
      }
      pacer_.Drawn(Now(), signature);
    }
    // A frame left undrawn does not wait for the display: it waits a display frame here.
    loop_.interval =
        drawn ? pacer_.Interval(Now()) : std::max(pacer_.Interval(Now()), kDisplayFrame);
    loop_.throttled = loop_.interval > 0.0;
    if (pace && loop_.throttled) {
      const double spent = static_cast<double>(Seconds(loop_.last, SDL_GetPerformanceCounter()));
      if (spent < loop_.interval) SDL_Delay(static_cast<Uint32>((loop_.interval - spent) * 1000.0));
    }

    const Uint64 now = SDL_GetPerformanceCounter();
    loop_.measured = Seconds(loop_.last, now);
    loop_.last = now;
    ++loop_.statsFrames;
    if (const float span = Seconds(loop_.statsStart, now); span >= 0.5f) {
      stats_.framesPerSecond = static_cast<float>(loop_.statsFrames) / span;
      stats_.frameMilliseconds = span * 1000.0f / static_cast<float>(loop_.statsFrames);
      loop_.statsStart = now;
      loop_.statsFrames = 0;
    }
    return !(options_.seconds >= 0 && loop_.gameSeconds >= options_.seconds - 1e-9);
  }

  int EndInteractive() {
    const double wall = static_cast<double>(Seconds(loop_.begin, SDL_GetPerformanceCounter()));
    if (options_.frameTimes) *options_.frameTimes = frameTimes_.Summary(wall);
    // Frame figures are for measured runs (--seconds); a player closing the window sees nothing.
    if (options_.seconds >= 0 && drawnFrames_ > 0 && wall > 0)
      std::printf(
          "Window: %lld frames in %.1f s (%.1f frames per second), %.2f ms drawing a frame, %zu "
          "shapes, "
          "%d draw calls, %zu triangles\n",
          static_cast<long long>(drawnFrames_), wall, static_cast<double>(drawnFrames_) / wall,
          drawnSeconds_ * 1000.0 / static_cast<double>(drawnFrames_), batches_.count(),
          stats_.drawCalls, renderer_.drawnTriangles());
    return 0;
  }

#ifdef __EMSCRIPTEN__
 public:
  // The browser drives the frames: one call per animation frame, which the display paces and a
  // hidden page does not get. The time away runs in slices of a frame's budget, with its progress
  // bar and Skip drawn between them, at the start and whenever the page is shown again.
  void RunInBrowser() {
    BeginInteractive();
    if (options_.runInSlices.begin) StartSlicedRunIn();
    platform::OnPageShown([this] {
      if (options_.runInSlices.begin) StartSlicedRunIn();
      loop_.last = SDL_GetPerformanceCounter();  // the time away is run; not one long frame
    });
    // The run hands its one store to every scene: the active scene's is the run's.
    platform::WriteSaveThrough(
        [] {
          engine::Scene* scene = engine::SceneManager::active();
          return scene ? engine::SaveOf(*scene).Commits() : std::int64_t{0};
        },
        [] {
          if (engine::Scene* scene = engine::SceneManager::active()) engine::SaveOf(*scene).Flush();
        });
    platform::RunAnimationFrames([this] { return BrowserFrame(); });
  }

 private:
  void StartSlicedRunIn() {
    slicing_ = options_.runInSlices.begin();
    skipKeyDown_ = panelTapped_ = false;
  }

  bool BrowserFrame() {
    if (!slicing_) {
      // A still picture is drawn at a lower rate: the animation frames in between run nothing.
      // (A frame comes a little early or late; half a display frame of slack keeps 30 of 60.)
      if (loop_.throttled &&
          Seconds(loop_.last, SDL_GetPerformanceCounter()) < loop_.interval - kFrameSlack)
        return true;
      const bool more = InteractiveFrame(false);
      platform::FrameDrawn(stats_.drawMilliseconds);
      if (more) return true;
      EndInteractive();
      return false;
    }
    PollEvents(false);
    const bool skip = skipKeyDown_ || panelTapped_ || sliceSkip_;
    double fraction = 0.0;
    if (!options_.runInSlices.slice(kRunInSliceSeconds, skip, fraction)) {
      if (!progressLogged_) engine::Log::Write("The time away's progress bar is up");
      progressLogged_ = true;
      sliceSkip_ = DrawProgress(fraction);
      return true;
    }
    slicing_ = false;
    sliceSkip_ = progressLogged_ = false;
    skipKeyDown_ = panelTapped_ = panelShown_ = false;
    panel_ = options_.runInSlices.end();
    if (PanelUp()) engine::Log::Write("The welcome-back panel is up");
    loop_.last = SDL_GetPerformanceCounter();
    return true;
  }

  // Wall seconds of game frames a slice of the time away runs: with the bar's own drawing it
  // keeps a browser frame (and the audio that runs between frames) within its 16 ms.
  static constexpr double kRunInSliceSeconds = 0.010;
  static constexpr double kFrameSlack = 0.008;
  bool slicing_ = false, sliceSkip_ = false, progressLogged_ = false;
#endif

  struct LoopState {
    Uint64 begin = 0, last = 0, statsStart = 0;
    int statsFrames = 0;
    double gameSeconds = 0.0;
    float measured = 1.0f / 60.0f;  // the first frame has nothing to measure
    bool throttled = false;
    double interval = 0.0;  // the pacer's least time to the next frame; 0 at full rate
  };
  LoopState loop_;

  const WindowSettings& options_;
  Platform& platform_;
  window::ShapeRenderer renderer_;
  window::ImGuiDrawer imguiDrawer_;
  window::FontCache fonts_;
  engine::Device device_;
  window::InputMapper input_;
  engine::DeviceInUse deviceInUse_;
  window::DebugOverlay overlay_;
  window::Feedback feedback_;
  std::vector<window::Cue> cues_;  // of the last game frame
  window::FramePacer pacer_;
  std::uint64_t signature_ = 0;               // of the last drawn picture
  std::optional<window::WelcomeBack> panel_;  // the panel shown after the run-in, until closed
  bool inputSeen_ = false;         // an input event came since the run-in's last progress frame
  bool skipKeyDown_ = false;       // Escape or Space went down during the run-in
  window::PanelPlace panelPlace_;  // where the panel that is up was last drawn
  bool panelShown_ = false;        // a panel is up and has been drawn at panelPlace_
  bool panelTapped_ = false;       // a touch was lifted on its button
  window::Mixer mixer_;
  std::unique_ptr<window::AudioOutput> audio_;  // declared after the mixer: closed before it goes
  std::unique_ptr<window::Haptics> haptics_;    // none without audio (tests and measured runs)
  window::ShapeBatches batches_;                // of the picture collected last
  std::vector<window::UiItem> items_;           // of the picture collected last
  const engine::Camera* camera_ = nullptr;      // of the picture collected last
  window::MultisampleTarget multisample_;
  window::ModelLibrary models_;
  window::MotionTracker motion_;
  bool repaint_ = true;  // the window lost its picture (first frame, exposed, resized)
  window::FrameTimes frameTimes_;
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
  const glm::ivec2 size = settings.width > 0 && settings.height > 0
                              ? glm::ivec2(settings.width, settings.height)
                              : glm::ivec2(kDefaultWidth, kDefaultHeight);
  auto platform = Platform::Open(settings.screenshotPath.empty(), !settings.screenshotPath.empty(),
                                 size, error);
  if (!platform) {
    std::printf("No display (%s): running headless.\n", error.c_str());
    std::fflush(stdout);
    return kNoDisplay;
  }
#ifdef __EMSCRIPTEN__
  // The page outlives this call: the browser calls the loop's frames from now on (the call does
  // not return), so the loop, the window and the settings it reads live as long as the page.
  auto* kept = new WindowSettings(settings);
  auto* browserLoop = new WindowLoop(*kept, *platform.release());
  return browserLoop->Run();
#endif
  // Errors of the game's frames and of the renderer's start go to the caller, after the window
  // has been closed.
  WindowLoop loop(settings, *platform);
  const int code = loop.Run();
  std::fflush(stdout);
  return code;
}

}  // namespace app
