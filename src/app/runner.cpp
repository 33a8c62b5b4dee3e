/*
 * Steps the active scene without a window until the asked game time is used up or a stop signal
 * sets a shared flag, then turns the counts into a summary for people or programs. The settings
 * for a windowed run carry a pointer to the same flag. InstallStopSignals has to be called before
 * a run, or SIGINT and SIGTERM keep their default action and end the process with no summary.
 */
#include "app/runner.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "app/startup.h"
#include "core/input/device.h"
#include "core/scene/scene_manager.h"
#include "game_summary.h"

namespace app {

std::atomic<bool>& StopRequested() {
  static std::atomic<bool> stop{false};
  return stop;
}

namespace {
// Only stores to an atomic, because a signal handler may not print, allocate or take locks.
extern "C" void OnStopSignal(int) { StopRequested().store(true); }
}  // namespace

void InstallStopSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

WindowSettings WindowSettingsOf(const Options& options, BeforeFrame beforeFrame) {
  WindowSettings settings{options.seconds,  options.step,           options.screenshotPath,
                          &StopRequested(), std::move(beforeFrame), {}};
  settings.fixedStep = !options.recordPath.empty();
  settings.width = options.windowWidth;
  settings.height = options.windowHeight;
  settings.contentDir = ContentDir();
  // A player's session has sound; timed runs (tests, measurements) and screenshots stay silent.
  settings.audio = options.seconds < 0 && options.screenshotPath.empty();
  return settings;
}

std::string ProgressLine(double done, double seconds) {
  char line[160];
  if (seconds < 0)
    std::snprintf(
        line, sizeof line,
        "progress: %.0f game seconds run; with no --seconds N the run goes on until Ctrl+C or a "
        "stop signal ends it",
        done);
  else
    std::snprintf(line, sizeof line, "progress: %.0f of %.0f game seconds", done, seconds);
  return line;
}

RunResult RunHeadless(const Options& options, bool progress, const BeforeFrame& beforeFrame) {
  engine::Device device;
  const engine::DeviceInUse deviceInUse(device);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto lastProgress = start;
  const bool forever = options.seconds < 0;
  // Rounded, since a float step is seldom exact: 1 second at 0.1f divides to 9.99999985, which
  // truncation would turn into 9 frames instead of 10.
  const std::int64_t frames =
      forever ? 0 : std::llround(options.seconds / static_cast<double>(options.step));
  RunResult result;
  // The flag is read between frames, so a frame that has begun is finished and counted.
  while ((forever || result.frames < frames) && !StopRequested().load()) {
    if (beforeFrame) beforeFrame(device, options.step);
    engine::SceneManager::Frame(options.step);
    ++result.frames;
    // Reads the clock on every 256th frame only, to keep its cost out of fast runs.
    if (progress && (result.frames & 255) == 0) {
      const auto now = Clock::now();
      if (now - lastProgress > std::chrono::seconds(2)) {
        lastProgress = now;
        const std::string line =
            ProgressLine(static_cast<double>(result.frames) * options.step, options.seconds);
        std::fprintf(stderr, "%s\n", line.c_str());
      }
    }
  }
  result.gameSeconds = static_cast<double>(result.frames) * static_cast<double>(options.step);
  result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

nlohmann::json Summary(const RunResult& result) {
  nlohmann::json summary;
  summary["frames"] = result.frames;
  summary["gameSeconds"] = std::round(result.gameSeconds * 1e6) / 1e6;
  summary["wallSeconds"] = result.wallSeconds;
  summary["speedup"] = result.wallSeconds > 0 ? result.gameSeconds / result.wallSeconds : 0.0;
  // update overwrites equal keys, so a game value named "frames" would replace the one set above.
  summary.update(game::EndSummary());
  return summary;
}

void PrintSummary(const nlohmann::json& summary, bool json) {
  if (json) {
    std::cout << summary.dump() << std::endl;
    return;
  }
  std::cout << "Summary:\n";
  for (auto& [key, value] : summary.items())
    std::cout << "  " << key << ": " << value.dump() << "\n";
  std::cout.flush();
}

}  // namespace app
