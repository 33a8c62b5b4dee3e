#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/log_line.h"
#include "app/runner.h"
#include "app/time_away.h"
#include "core/content/scene_loader.h"
#include "core/save/save_paths.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/log.h"
#include "core/scene/preferences.h"
#include "core/scene/scene_manager.h"
#include "economy/game_data.h"
#include "game_components.h"
#include "game_save_rules.h"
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

// The player named the save (--save or RESTAURANT_SAVE): the path may hold anything of theirs.
bool SaveNamed(const Options& options) {
  const char* variable = std::getenv(engine::kSavePathVariable);
  return !options.savePath.empty() || (variable && *variable);
}

// A headless run that was given no save of its own (no --save, no RESTAURANT_SAVE) is a test or a
// balancing run beside a game being played: it may play on without saving.
bool MayRunWithoutSave(const Options& options) { return options.headless && !SaveNamed(options); }

// The scenes whose records the save may hold: the scene list's and the --scene file, loaded and
// never started. One that cannot be loaded is left out here: playing it reports why.
std::vector<std::unique_ptr<engine::Scene>> ScenesOfTheSave(const Options& options) {
  std::vector<std::unique_ptr<engine::Scene>> scenes;
  const std::filesystem::path content = ContentDir();
  auto add = [&scenes](const std::string& name, const std::function<void(engine::Scene&)>& build) {
    auto scene = std::make_unique<engine::Scene>(name);
    try {
      build(*scene);
    } catch (const std::exception&) {
      return;
    }
    scenes.push_back(std::move(scene));
  };
  try {
    engine::LoadSceneList(content);
  } catch (const std::exception&) {
    // The start reports a bad scene list.
  }
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    const engine::SceneEntry& entry = engine::SceneManager::sceneEntry(i);
    add(entry.name, entry.build);
  }
  if (!options.scenePath.empty() && std::filesystem::is_regular_file(options.scenePath))
    add("scene",
        [&](engine::Scene& scene) { engine::LoadSceneFile(scene, options.scenePath, content); });
  return scenes;
}

// What the save must hold: a negative or NaN balance, or a record out of what these scenes can
// hold, is damage.
std::vector<engine::SaveValueRule> SaveRules(const Options& options) {
  const auto scenes = ScenesOfTheSave(options);
  std::vector<const engine::Scene*> loaded;
  for (const auto& scene : scenes) loaded.push_back(scene.get());
  std::vector<engine::SaveValueRule> rules = game::SavedRecordRules(loaded);
  rules.push_back(LastCommitRule());
  return rules;
}

// The save store of this run. A save that another running game holds is refused: this run throws
// before it has touched anything, unless it may run without saving, which it then does on a fresh
// store in memory. A named save that is not one of this game is refused and left as it is.
std::unique_ptr<engine::SaveStore> OpenSave(const Options& options) {
  const std::filesystem::path path = engine::ResolveSavePath(options.savePath);
  engine::SaveStoreSettings settings;
  settings.rules = SaveRules(options);
  settings.leaveForeignFiles = SaveNamed(options);
  auto store = std::make_unique<engine::SaveStore>(path, settings);
  if (!store->ForeignReason().empty())
    throw SaveRefused(
        "the save " + path.string() + " is not a save of this game (" + store->ForeignReason() +
        "); nothing was changed. Name a save of this game, or a file that does not exist yet");
  if (!store->InUseElsewhere()) {
    // The store has said why in the log (on the terminal). A headless run given a save of its own
    // must not pass for a run that saved: it stops.
    if (!store->HasFile() && options.headless && !options.savePath.empty())
      throw std::runtime_error("the save " + path.string() +
                               " cannot be used (see above); nothing was run");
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
  // Every scene of the run reads and writes the run's store.
  engine::SceneManager::SetSceneSetup(
      [store = store_.get()](engine::Scene& scene) { engine::UseSaveStore(scene, *store); });
  engine::Preferences::SetBackend(store_->MakePreferencesBackend());
  // Commits wait at least a second of wall time; the store checks that itself. A JSON run prints
  // nothing but its summary.
  engine::SceneManager::SetAfterFrame(
      [store = store_.get(), announce = !options.json, stamp = CommitStamp{}]() mutable {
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
  Report(away_);
  return away_;
}

std::unique_ptr<AwayRun> Startup::BeginTimeAway() {
  auto run = std::make_unique<AwayRun>(*store_, WallClockSeconds());
  if (run->done()) return nullptr;
  return run;
}

const AwayReport& Startup::EndTimeAway(AwayRun& run) {
  awayRun_ = true;
  away_ = run.Finish();
  Report(away_);
  return away_;
}

void Startup::Report(const AwayReport& away) {
  if (away.away <= 0.0) return;
  engine::Log::Write(WelcomeBackText(away));
  char ran[160];
  std::snprintf(ran, sizeof ran, "The time away: %.0f of %.0f game seconds run in %.2f s%s",
                away.simulated, away.away, away.wallSeconds,
                away.skipped ? ", the rest credited at the rate measured" : "");
  engine::Log::Write(ran);
  if (away.skipped) StopRequested().store(false);
  game::BeginSummary();  // the run's summary counts what the player saw being earned
}

Startup::~Startup() { Shutdown(); }

bool Startup::Finish() { return Shutdown(); }

bool Startup::SavesToFile() const { return store_ && store_->HasFile(); }

bool Startup::Shutdown() {
  if (!store_) return saved_;
  engine::SceneManager::Reset();  // the scene's last writes reach the store first
  engine::SceneManager::SetAfterFrame(nullptr);
  saved_ = store_->Close();
  engine::Preferences::SetBackend(nullptr);
  engine::SceneManager::SetSceneSetup(nullptr);
  store_.reset();
  return saved_;
}

}  // namespace app
