#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/log_line.h"
#include "app/runner.h"
#include "app/time_away.h"
#include "core/scene/log.h"
#include "core/scene/preferences.h"
#include "core/save/save_paths.h"
#include "core/save/save_store.h"
#include "core/content/scene_loader.h"
#include "core/scene/scene_manager.h"
#include "economy/game_data.h"
#include "game_components.h"
#include "game_summary.h"

namespace app {

std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("RESTAURANT_CONTENT"); dir && *dir) return dir;
  return CONTENT_DIR;
}

namespace {

void StartFirstScene(const Options& options) {
  const std::filesystem::path content = ContentDir();
  engine::LoadSceneList(content);
  if (!options.scenePath.empty()) {
    if (!std::filesystem::is_regular_file(options.scenePath))
      throw std::runtime_error("no scene file at " + options.scenePath);
    auto scene = std::make_unique<engine::Scene>(
        std::filesystem::path(options.scenePath).stem().string(), options.seed);
    engine::LoadSceneFile(*scene, options.scenePath, content);
    engine::SceneManager::Run(std::move(scene));
  } else if (engine::SceneManager::sceneCount() > 0) {
    engine::SceneManager::LoadNow(0);
  } else {
    engine::SceneManager::Run(std::make_unique<engine::Scene>("Empty", options.seed));
  }
}

// A headless run that was given no save of its own (no --save, no RESTAURANT_SAVE) is a test or a
// balancing run beside a game being played: it may play on without saving.
bool MayRunWithoutSave(const Options& options) {
  const char* variable = std::getenv(engine::kSavePathVariable);
  return options.headless && options.savePath.empty() && !(variable && *variable);
}

// The save store of this run. A save that another running game holds is refused: this run throws
// before it has touched anything, unless it may run without saving, which it then does on a fresh
// store in memory.
std::unique_ptr<engine::SaveStore> OpenSave(const Options& options) {
  const std::filesystem::path path = engine::ResolveSavePath(options.savePath);
  engine::SaveStoreSettings settings;
  settings.rules = game::SavedBalanceRules();  // a negative or NaN balance is damage
  auto store = std::make_unique<engine::SaveStore>(path, settings);
  if (!store->InUseElsewhere()) {
    // The store has said why in the log (on the terminal). A headless run given a save of its own
    // must not pass for a run that saved: it stops.
    if (!store->HasFile() && options.headless && !options.savePath.empty())
      throw std::runtime_error("the save " + path.string() + " cannot be used (see above); nothing was run");
    return store;
  }
  const std::string inUse = "the save " + path.string() + " is in use by another running game";
  if (!MayRunWithoutSave(options)) throw std::runtime_error(inUse);
  engine::Log::Write(inUse + "; this headless run keeps its progress in memory only");
  return std::make_unique<engine::SaveStore>();
}

// After each scene's first frame, a line that says it runs: who watches the game (a person, a
// test) sees that the scene has loaded and its objects have started.
void AnnounceNewScene() {
  const engine::Scene* scene = engine::SceneManager::active();
  if (scene && scene->frameCount() == 1) engine::Log::Write("Scene " + scene->name() + " runs");
}

}  // namespace

Startup::Startup(const Options& options) {
  game::RegisterGameComponents();
  RegisterAppComponents();
  store_ = OpenSave(options);
  engine::SaveStore::SetCurrent(store_.get());
  engine::Preferences::SetBackend(store_->MakePreferencesBackend());
  // Commits wait at least a second of wall time; the store checks that itself. A JSON run prints
  // nothing but its summary.
  engine::SceneManager::SetAfterFrame([store = store_.get(), announce = !options.json,
                                       stamp = CommitStamp{}]() mutable {
    const double now = engine::SaveStore::SteadyNow();
    stamp.AfterFrame(*store, now);
    store->Tick(now);
    if (announce) AnnounceNewScene();
  });
  engine::SceneManager::SetSeed(options.seed);
  try {
    StartFirstScene(options);
    // The window runs the time away itself; headless runs only when asked, so that they repeat.
    if (options.away && options.headless) RunTimeAwayOnTerminal(!options.json);
  } catch (...) {
    Shutdown();
    throw;
  }
  game::BeginSummary();
}

const AwayReport& Startup::RunTimeAwayOnTerminal(bool showProgress) {
  AwayHooks hooks;
  hooks.stop = [] { return StopRequested().load(); };
  if (showProgress)
    hooks.progress = [](double fraction) {
      std::fprintf(stderr, "away: %.0f%% of the time away run\n", 100.0 * fraction);
    };
  return RunTimeAway(hooks);
}

const AwayReport& Startup::RunTimeAway(const AwayHooks& hooks) {
  if (awayRun_) return away_;
  awayRun_ = true;
  away_ = SimulateTimeAway(*store_, WallClockSeconds(), hooks);
  if (away_.away <= 0.0) return away_;
  engine::Log::Write(WelcomeBackText(away_));
  char ran[160];
  std::snprintf(ran, sizeof ran, "The time away: %.0f of %.0f game seconds run in %.2f s%s", away_.simulated,
                away_.away, away_.wallSeconds, away_.skipped ? ", the rest credited at the rate measured" : "");
  engine::Log::Write(ran);
  if (away_.skipped) StopRequested().store(false);
  game::BeginSummary();  // the run's summary counts what the player saw being earned
  return away_;
}

Startup::~Startup() { Shutdown(); }

bool Startup::SavesToFile() const { return store_ && store_->HasFile(); }

void Startup::Shutdown() {
  engine::SceneManager::Reset();  // the scene's last writes reach the store first
  engine::SceneManager::SetAfterFrame(nullptr);
  if (store_) store_->Close();
  engine::Preferences::SetBackend(nullptr);
  engine::SaveStore::SetCurrent(nullptr);
  store_.reset();
}

}  // namespace app
