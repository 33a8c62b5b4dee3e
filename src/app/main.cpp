// The game's entry point: options, the first scene, then the window or the headless runner.
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/auto_player.h"
#include "app/game_debug_hooks.h"
#include "app/game_presentation_hooks.h"
#include "app/options.h"
#include "app/report/economy_report.h"
#include "app/report/economy_sampler.h"
#include "app/run_audit.h"
#include "app/runner.h"
#include "app/script/input_player.h"
#include "app/script/input_recorder.h"
#include "app/script/input_script.h"
#include "app/startup.h"
#include "app/time_away.h"
#include "app/window/window_runner.h"
#include "core/save/save_paths.h"
#include "core/scene/log.h"
#include "core/scene/scene_manager.h"
#include "game_summary.h"

namespace {

// A window run's frame times, in milliseconds rounded to hundredths.
nlohmann::json FrameTimesJson(const app::window::FrameTimeSummary& frames) {
  const auto ms = [](double value) { return std::round(value * 100.0) / 100.0; };
  return {{"drawn", frames.framesDrawn},
          {"skipped", frames.framesSkipped},
          {"medianMs", ms(frames.medianMs)},
          {"p99Ms", ms(frames.p99Ms)},
          {"longestMs", ms(frames.longestMs)},
          {"framesPerSecond", ms(frames.framesPerSecond)},
          {"firstFrameMs", ms(frames.firstFrameMs)}};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "restaurant: %s\nTry 'restaurant --help' for the options.\n",
                 error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  // A bad script is refused before anything runs.
  std::optional<app::InputPlayer> player;
  if (!options->inputPath.empty()) {
    try {
      player.emplace(app::LoadInputScript(options->inputPath));
    } catch (const app::InputScriptError& e) {
      std::fprintf(stderr, "restaurant: input script %s\n", e.what());
      return 2;
    }
  }
  // Refused before the save is opened: a recording never writes over the save or the content.
  std::optional<app::InputRecorder> recorder;
  if (!options->recordPath.empty()) {
    try {
      app::RecordGuard guard{engine::ResolveSavePath(options->savePath), app::ContentDir(), {}};
      if (!options->scenePath.empty()) guard.inputs.push_back(options->scenePath);
      recorder.emplace(options->recordPath, guard);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "restaurant: %s\n", e.what());
      return 2;
    }
  }
  std::optional<app::EconomySampler> economy;
  if (!options->reportDir.empty()) economy.emplace();
  std::optional<app::autoplay::AutoPlayer> robot;
  if (options->autoplay) robot.emplace(options->seed);
  std::optional<app::RunAudit> audit;
  if (options->audit) audit.emplace();
  app::BeforeFrame beforeFrame;
  if (player || recorder || economy || robot || audit)
    beforeFrame = [&player, &recorder, &economy, &robot, &audit](engine::Device& device, float dt) {
      if (audit) audit->BeforeFrame(device, dt);  // what the last frame left, before new input
      if (economy) economy->BeforeFrame(dt);
      if (player) player->BeforeFrame(device, dt);
      if (robot) robot->BeforeFrame(device, dt);
      if (recorder) recorder->BeforeFrame(device, dt);  // what the window, script or robot queued
    };
  // What the robot did, beside the game's figures.
  auto withRobot = [&robot](nlohmann::json summary) {
    if (robot) summary["autoplay"] = robot->Counts();
    return summary;
  };
  // The process's signal handling and log sink are set up here, once, for whichever loop runs.
  app::InstallStopSignals();
  engine::Log::SetSink([](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  });
  // The game's diagnostic prints come many times a minute; they would bury the warnings.
  engine::Log::SetSinkLevel(options->verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);

  try {
    app::Startup startup(*options);
    int code = app::kNoDisplay;
    if (!options->headless) {
      app::InstallGameDebugHooks();
      app::InstallGamePresentationHooks();
      app::WindowSettings settings = app::WindowSettingsOf(*options, beforeFrame);
      app::window::FrameTimeSummary frames;
      settings.frameTimes = &frames;
      if (!startup.SavesToFile())
        settings.notice =
            "Progress is not being saved: the save file cannot be used (the terminal says why).";
      // The time away runs in the window, which shows its progress and then what it earned.
      const auto welcome =
          [](const app::AwayReport& away) -> std::optional<app::window::WelcomeBack> {
        if (away.away <= 0.0) return std::nullopt;
        return app::window::WelcomeBack{away.away, away.money, away.gems,
                                        static_cast<long long>(away.customersServed)};
      };
      settings.runIn = [&startup, welcome](const app::RunInHooks& hooks) {
        return welcome(startup.RunTimeAway({hooks.skip, hooks.progress}));
      };
      // In the browser the time away runs in slices, between which the page draws its progress.
      auto awayRun = std::make_shared<std::unique_ptr<app::AwayRun>>();
      settings.runInSlices.begin = [&startup, awayRun] {
        return (*awayRun = startup.BeginTimeAway()) != nullptr;
      };
      settings.runInSlices.slice = [awayRun](double seconds, bool skip, double& fraction) {
        app::AwayRun& run = **awayRun;
        if (skip) run.Skip();
        run.RunFor(seconds);
        fraction = run.fraction();
        return run.done();
      };
      settings.runInSlices.end = [&startup, awayRun, welcome] {
        return welcome(startup.EndTimeAway(**awayRun));
      };
      code = app::RunWindowed(settings);
      if (audit) audit->Finish();
      if (code == 0 && options->json) {
        nlohmann::json summary = withRobot(game::EndSummary());
        if (startup.away().away > 0.0) summary["away"] = app::AwaySummary(startup.away());
        if (audit) summary["audit"] = audit->Summary();
        summary["frameTimes"] = FrameTimesJson(frames);
        app::PrintSummary(summary, true);
      }
      if (code == 0 && audit && !audit->ok()) code = app::kAuditFailed;
    }
    if (code == app::kNoDisplay) {
      if (!options->headless) startup.RunTimeAwayOnTerminal(!options->json);  // no window ran it
      const auto result = app::RunHeadless(*options, !options->json, beforeFrame);
      if (economy) {
        economy->Finish();
        app::WriteEconomyReport(options->reportDir, options->seed, economy->rows(),
                                economy->events());
      }
      nlohmann::json summary = withRobot(app::Summary(result));
      if (startup.away().away > 0.0) summary["away"] = app::AwaySummary(startup.away());
      if (audit) {
        audit->Finish();
        summary["audit"] = audit->Summary();
      }
      app::PrintSummary(summary, options->json);
      code = audit && !audit->ok() ? app::kAuditFailed : 0;
    }
    if (!startup.Finish()) {
      std::fprintf(stderr, "restaurant: the game's last changes could not be saved (see above)\n");
      if (code == 0) code = 1;
    }
    return code;
  } catch (const app::SaveRefused& e) {
    std::fprintf(stderr, "restaurant: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "restaurant: %s\n", e.what());
    return 1;
  }
}
