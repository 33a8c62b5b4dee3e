// The windowed front end: runs the active scene in a window until it is closed.
//
// The window (SDL2, OpenGL 3.3 core, portrait 540 x 960, resizable) draws the scene from its
// live camera and the screen's UI over it. It owns the device that its scenes read: the
// device's screen follows the drawable size, and mouse, touch and keys are fed to it. The frame
// time is measured and clamped to 0.1 s. F1 opens the debug overlay (debug_hooks.h lets the
// game add to it).
//
// With seconds >= 0 the window closes by itself after that much game time. With a
// screenshotPath, it runs seconds of game time at the fixed step as fast as it can, draws one
// frame, writes it as a PNG and returns. The caller owns signal handling and the log: the
// window only watches the stop flag it is given.
#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace engine {
class Device;
}

namespace app {

struct WindowSettings {
  double seconds = -1.0;       // game seconds to run; < 0: until closed
  float step = 1.0f / 60.0f;   // the fixed step of a screenshot run
  std::string screenshotPath;  // draw after seconds and write a PNG
  const std::atomic<bool>* stop = nullptr;  // set when the program is asked to stop
  // Called before each frame with the window's device and the frame's time step, after the
  // window's own events were fed (an input script plays here). May throw to end the run.
  std::function<void(engine::Device&, float dt)> beforeFrame;
  // Every frame advances the game by step, however long it took (a recorded run replays
  // exactly); otherwise by the time the frame took.
  bool fixedStep = false;
  int width = 0;   // the window's size in pixels; 0: the default portrait size
  int height = 0;
};

// Returned when no display can be opened; the caller then runs headless.
constexpr int kNoDisplay = -1;

// 0 after a clean close (window closed, SIGINT or SIGTERM, or the time was up); 1 when the
// screenshot could not be written. Errors of the game's frames, and a renderer that cannot
// start, throw to the caller once the window is closed.
int RunWindowed(const WindowSettings& settings);

}  // namespace app
