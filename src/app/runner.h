// The headless runner: runs the active scene at a fixed step as fast as it can.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/window/window_runner.h"

namespace app {

// Set by SIGINT and SIGTERM; the loops end cleanly when they see it.
std::atomic<bool>& StopRequested();
void InstallStopSignals();

// What runs before each frame with the device that the game reads and the frame's step (an
// input script's player); empty: nothing.
using BeforeFrame = std::function<void(engine::Device&, float dt)>;

// What the window needs of the options, with the stop flag of the signals.
WindowSettings WindowSettingsOf(const Options& options, BeforeFrame beforeFrame = {});

struct RunResult {
  std::int64_t frames = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
};

// Runs frames of options.step until options.seconds of game time have passed (or a stop signal
// came). progress: print a progress line to standard error now and then. The scenes read a
// device of the runner's own (1080 x 1920), which beforeFrame may feed.
RunResult RunHeadless(const Options& options, bool progress, const BeforeFrame& beforeFrame = {});

// The progress line after done of options.seconds game seconds (seconds < 0: no end).
std::string ProgressLine(double done, double seconds);

// The run summary: frames, seconds, and what the game adds.
nlohmann::json Summary(const RunResult& result);
void PrintSummary(const nlohmann::json& summary, bool json);

}  // namespace app
