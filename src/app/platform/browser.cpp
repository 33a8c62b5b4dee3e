#include "app/platform/browser.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

#include "core/ui/safe_area.h"

namespace app::platform {
namespace {

// Beyond two pixels a CSS pixel the picture costs more than a phone's eye sees.
constexpr double kMaxPixelRatio = 2.0;

std::function<bool()> g_frame;
std::function<void()> g_shown;
std::function<std::int64_t()> g_commits;
std::function<void()> g_flush;
bool g_hidden = false;
std::int64_t g_writtenCommits = -1;

// Writes the save's folder through to IndexedDB (the page's Module.saveSync; a write asked for
// while one runs follows it).
void WriteThrough() {
  EM_ASM({
    if (Module.saveSync) Module.saveSync();
  });
}

// What the browser's frames cost, for the page's figures (restaurant_frames).
struct FrameFigures {
  std::int64_t frames = 0;
  double drawMilliseconds = 0.0;
};
FrameFigures g_figures;

void Frame() {
  if (g_hidden) return;
  bool more = false;
  try {
    more = g_frame();
  } catch (const std::exception& e) {
    // What the desktop prints before it exits (a bad input script's target, a content error):
    // the page's console shows it, and the page says the game has stopped.
    std::fprintf(stderr, "restaurant: %s\n", e.what());
    EM_ASM(
        {
          if (Module.stopped) Module.stopped(UTF8ToString($0));
        },
        e.what());
  }
  if (g_figures.frames++ == 0) EM_ASM({ performance.mark('restaurant-first-frame'); });
  if (g_commits) {
    if (const std::int64_t commits = g_commits(); commits != g_writtenCommits) {
      g_writtenCommits = commits;
      WriteThrough();
    }
  }
  if (!more) emscripten_cancel_main_loop();
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  const bool hidden = event->hidden;
  if (hidden == g_hidden) return EM_TRUE;
  g_hidden = hidden;
  if (hidden) {
    if (g_flush) g_flush();
    if (g_commits) g_writtenCommits = g_commits();
    WriteThrough();
  } else if (g_shown) {
    g_shown();
  }
  return EM_TRUE;
}

}  // namespace

void RunAnimationFrames(std::function<bool()> frame) {
  g_frame = std::move(frame);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
  // 0 frames a second: the browser's animation frames (the display's rate, fewer when still).
  emscripten_set_main_loop(Frame, 0, 1);
  __builtin_unreachable();
}

void OnPageShown(std::function<void()> shown) { g_shown = std::move(shown); }

bool DrawsOnTheProcessor() {
  // clang-format off
  return EM_ASM_INT({
    const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
    const lose = gl && gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return /SwiftShader|llvmpipe|softpipe|Software/.test(name) ? 1 : 0;
  }) != 0;
  // clang-format on
}

void FrameDrawn(double drawMilliseconds) { g_figures.drawMilliseconds += drawMilliseconds; }

extern "C" {
// The frames run so far and the milliseconds spent drawing them, as JSON.
EMSCRIPTEN_KEEPALIVE const char* restaurant_frames() {
  static char text[96];
  std::snprintf(text, sizeof text, R"({"frames": %lld, "drawMilliseconds": %.3f})",
                static_cast<long long>(g_figures.frames), g_figures.drawMilliseconds);
  return text;
}
}

void FitCanvas() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  int now[2] = {0, 0};
  emscripten_get_canvas_element_size("#canvas", &now[0], &now[1]);
  if (now[0] != width || now[1] != height)
    emscripten_set_canvas_element_size("#canvas", width, height);
  // The page measures env(safe-area-inset-*) in CSS pixels.
  const double top = EM_ASM_DOUBLE({ return Module.safeInsets ? Module.safeInsets().top : 0; });
  const double bottom =
      EM_ASM_DOUBLE({ return Module.safeInsets ? Module.safeInsets().bottom : 0; });
  engine::ReportSafeInsets(width, height,
                           {static_cast<float>(top * ratio), static_cast<float>(bottom * ratio)});
}

void WriteSaveThrough(std::function<std::int64_t()> commits, std::function<void()> flush) {
  g_commits = std::move(commits);
  g_flush = std::move(flush);
}

}  // namespace app::platform

#else

namespace app::platform {

void RunAnimationFrames(std::function<bool()>) { __builtin_trap(); }
void OnPageShown(std::function<void()>) {}
bool DrawsOnTheProcessor() { return false; }
void FrameDrawn(double) {}
void FitCanvas() {}
void WriteSaveThrough(std::function<std::int64_t()>, std::function<void()>) {}

}  // namespace app::platform

#endif
