// What every run needs before its first frame, and undoes after its last: the component
// registry, the save store, the scene list and the first scene.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/options.h"
#include "app/time_away.h"

namespace engine {
class SaveStore;
}

namespace app {

// The game's content: $RESTAURANT_CONTENT if set and not empty, else the tree's own.
std::filesystem::path ContentDir();

// A save the player named that is not a save of this game (a folder, a document): the run is
// refused before anything was touched, and the game exits with status 2.
class SaveRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Startup {
 public:
  // Opens the save store (--save PATH, else the user's data folder), loads the scene list and
  // starts the first scene (--scene PATH, else build index 0). Throws with a clear message on
  // bad content; the store is closed again then. A save that another running game holds is
  // refused with "the save PATH is in use by another running game", except by a headless run
  // given no save (no --save, no RESTAURANT_SAVE), which plays on in memory and logs that once.
  // A headless run whose --save cannot be used at all throws too. A save that the player named
  // (--save or RESTAURANT_SAVE) and that is not a save of this game is left as it is and refused
  // with SaveRefused; damage is kept aside only in files that are recognisably the game's saves,
  // and in any file at the default save's place in the data folder.
  // Then, in a headless run with --away, runs the time away since the save's last commit
  // (time_away.h) and logs what it earned. The window runs it itself (RunTimeAway), where it can
  // show its progress.
  explicit Startup(const Options& options);
  // Destroys the running scene, then commits and closes the save store.
  ~Startup();
  // The same before the end of the run: false when the last changes could not be written to the
  // save (the log has said why), which must not pass for a run that saved. Safe to call twice.
  bool Finish();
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

  // The time away in slices, for the browser, which runs it again whenever the page is shown after
  // being hidden: nullptr when there is nothing to run. EndTimeAway logs what the run earned and
  // returns its report (nothing run: away is 0).
  std::unique_ptr<AwayRun> BeginTimeAway();
  const AwayReport& EndTimeAway(AwayRun& run);

  // What the time away earned (nothing run when the save was fresh or committed within a
  // minute, or in a headless run without --away), for the welcome-back panel.
  const AwayReport& away() const { return away_; }

 private:
  bool Shutdown();
  void Report(const AwayReport& away);
  bool awayRun_ = false;
  bool saved_ = true;
  AwayReport away_;
  std::unique_ptr<engine::SaveStore> store_;
};

}  // namespace app
