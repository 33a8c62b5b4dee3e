// The windowed front end: runs the active scene in a window until it is closed.
//
// The window (SDL2, OpenGL 3.3 core, portrait 540 x 960, resizable) draws the scene from its
// live camera and the screen's UI over it. It owns the device that its scenes read: the
// device's screen follows the drawable size, and mouse, touch and keys are fed to it. The frame
// time is measured and clamped to 0.1 s. F1 opens the debug overlay (debug_hooks.h lets the
// game add to it).
//
// Before the first frame the window runs the settings' run-in, if any (the time away): from its
// first progress report it shows a progress bar with a Skip button (a click or a tap on it,
// Escape or Space skips), and the panel text it returns is shown over the game until the player
// closes it (a click or a tap on its Close button, Escape or Enter; an input script's key does it
// too). Presses on either panel stay off the game.
//
// With seconds >= 0 the window closes by itself after that much game time. With a
// screenshotPath, it runs seconds of game time at the fixed step as fast as it can, draws one
// frame, writes it as a PNG and returns. The caller owns signal handling and the log: the
// window only watches the stop flag it is given.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/window/frame_times.h"
#include "app/window/welcome_panel.h"

namespace engine {
class Device;
}

namespace app {

// What the window gives the run-in. skip, polled between the run-in's steps, is true once the
// player asked to skip, closed the window or the stop flag was set; it also keeps the window
// answering (it pumps its events a few dozen times a second). progress takes the fraction done;
// the first call brings up the progress bar.
struct RunInHooks {
  std::function<bool()> skip;
  std::function<void(double fraction)> progress;
};

struct WindowSettings {
  double seconds = -1.0;                    // game seconds to run; < 0: until closed
  float step = 1.0f / 60.0f;                // the fixed step of a screenshot run
  std::string screenshotPath;               // draw after seconds and write a PNG
  const std::atomic<bool>* stop = nullptr;  // set when the program is asked to stop
  // Called before each frame with the window's device and the frame's time step, after the
  // window's own events were fed (an input script plays here). May throw to end the run.
  std::function<void(engine::Device&, float dt)> beforeFrame;
  std::string notice;  // shown across the top while not empty (the game is not saving)
  // Every frame advances the game by step, however long it took (a recorded run replays
  // exactly); otherwise by the time the frame took.
  bool fixedStep = false;
  int width = 0, height = 0;  // the window's size in pixels; 0: 540 x 960
  // Work before the first frame; returns what the welcome-back panel shown after it tells
  // (none: no panel). A window closed, or a stop flag set, during the run-in closes once it
  // returns, before any game frame.
  std::function<std::optional<window::WelcomeBack>(const RunInHooks&)> runIn = nullptr;
  // The same work in slices, where the browser drives the frames (runIn is not used there):
  // begin starts one (false: nothing to run) at the page's start and whenever it is shown again
  // after being hidden; slice runs about the wall seconds given, or credits the rest when skip is
  // set, and returns true once done, with the fraction done so far; end returns what the
  // welcome-back panel tells (none: no panel).
  struct RunInSlices {
    std::function<bool()> begin;
    std::function<bool(double seconds, bool skip, double& fraction)> slice;
    std::function<std::optional<window::WelcomeBack>()> end;
  };
  RunInSlices runInSlices = {};
  // Open the audio device (sound and music as the settings say). Off for tests and measured
  // runs; without a device the window runs silent.
  bool audio = false;
  // The content folder: models come from its models/ folder.
  std::filesystem::path contentDir = {};
  // Where a run that ends by itself (seconds >= 0) leaves its frame times; may be null.
  window::FrameTimeSummary* frameTimes = nullptr;
};

// Returned when no display can be opened (SDL's offscreen and dummy drivers count as none unless a
// screenshot was asked for); the caller then runs headless.
constexpr int kNoDisplay = -1;

// 0 after a clean close (window closed, SIGINT or SIGTERM, or the time was up); 1 when the
// screenshot could not be written. Errors of the game's frames, and a renderer that cannot
// start, throw to the caller once the window is closed.
int RunWindowed(const WindowSettings& settings);

}  // namespace app
