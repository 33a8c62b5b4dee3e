// What every run needs before its first frame, and undoes after its last: the component
// registry, the save store, the scene list and the first scene.
#pragma once

#include <filesystem>
#include <memory>

#include "app/options.h"
#include "app/time_away.h"

namespace engine {
class SaveStore;
}

namespace app {

// The content folder: RESTAURANT_CONTENT, else the build tree's.
std::filesystem::path ContentDir();

class Startup {
 public:
  // Opens the save store (--save PATH, else the user's data folder), loads the scene list and
  // starts the first scene (--scene PATH, else build index 0). Throws with a clear message on
  // bad content; the store is closed again then. A save that another running game holds is
  // refused with "the save PATH is in use by another running game", except by a headless run
  // given no save (no --save, no RESTAURANT_SAVE), which plays on in memory and logs that once.
  // A headless run whose --save cannot be used at all throws too.
  // Then, in a headless run with --away, runs the time away since the save's last commit
  // (time_away.h) and logs what it earned. The window runs it itself (RunTimeAway), where it can
  // show its progress.
  explicit Startup(const Options& options);
  // Destroys the running scene, then commits and closes the save store.
  ~Startup();
  // The run keeps its progress in a save file; false when it runs in memory only (the log has
  // said why, and the window shows a notice).
  bool SavesToFile() const;
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

  // Runs the time away since the save's last commit, once per run (a second call returns the
  // first report), and logs what it earned. A skip (hooks.stop) ends the run-in, not the game:
  // the stop flag is cleared again. The run's summary starts after it.
  const AwayReport& RunTimeAway(const AwayHooks& hooks);
  // The same with the progress printed to the terminal when showProgress is set.
  const AwayReport& RunTimeAwayOnTerminal(bool showProgress);

  // What the time away earned (nothing run when the save was fresh or committed within a
  // minute, or in a headless run without --away), for the welcome-back panel.
  const AwayReport& away() const { return away_; }

 private:
  void Shutdown();
  bool awayRun_ = false;
  AwayReport away_;
  std::unique_ptr<engine::SaveStore> store_;
};

}  // namespace app
