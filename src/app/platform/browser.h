// What the browser does differently from the desktop, for the window and the program: the
// browser drives the frames, the save lives in the page's persistent storage (written through
// after each commit), and a hidden page runs nothing. On the desktop kBrowser is false and the
// calls do nothing: its window runs a loop of its own and saves to a folder.
//
// The page (site/index.html) mounts the save's folder from IndexedDB before the program starts,
// takes the save's lock across tabs (a second tab is refused before the program starts) and
// resumes audio at the first touch.
#pragma once

#include <cstdint>
#include <functional>

namespace app::platform {

#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowser = true;
#else
inline constexpr bool kBrowser = false;
#endif

// Calls frame once per animation frame of the browser, until it returns false. Does not return:
// the program's stack stays as it is while the page runs (emscripten's simulated endless loop).
[[noreturn]] void RunAnimationFrames(std::function<bool()> frame);

// Called when the page is shown again after being hidden (none while it is hidden).
void OnPageShown(std::function<void()> shown);

// Whether the browser's WebGL draws on the processor (no graphics card, as on a test machine),
// where every sample of multisampling costs processor time.
bool DrawsOnTheProcessor();

// The milliseconds that drawing the last frame took, for the page's figures.
void FrameDrawn(double drawMilliseconds);

// Sizes the canvas's pixels to its size on the page times the device's pixel ratio, capped so
// that a frame stays cheap on a phone's dense screen; reports the screen's safe area.
void FitCanvas();

// Keeps the save written through to the persistent storage: after every browser frame in which
// commits (the store's count of transactions) moved, the save's folder is written through; when
// the page is hidden, flush commits what is pending and the folder is written through at once:
// a hidden page may be killed without another word.
void WriteSaveThrough(std::function<std::int64_t()> commits, std::function<void()> flush);

}  // namespace app::platform
