// The tutorial: a step machine on tutorialCount (0 to 12) that shows and hides the designers'
// hint groups. Some steps pass by their own checks each frame, others when another part of the
// game raises the count: a station purchase while the tutorial's object is active (it watches
// purchases, economy/purchase_watcher.h) and the switch to the restaurant view at step 7
// (CamController). The last step ends once a waiter is at work (free for a job, or placed at
// the waiters' station). The step is saved under "Tutoll" every frame; a restart resumes there, and
// a saved step of 8 or more starts in the restaurant view. After the last step the tutorial hides
// its own object.
//
// Each frame the checks run in increasing order of step, each on the step the ones before it
// left, so a step that passes at once runs the next one's actions in the same frame.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/save/save_store.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/scene/physics.h"
#include "economy/purchase_watcher.h"
#include "kitchen/build_controller.h"

namespace game {

class CamController;

class Tutorial : public engine::Behaviour, public PurchaseWatcher {
 public:
  static constexpr int kLastStep = 12;
  static engine::Ref<Tutorial> instance;
  // What the saved step must be in a save (SaveStoreSettings::rules): an int from 0 to mostStep.
  // Earlier games added a step for each purchase also past kLastStep, so a save may hold up to
  // kLastStep and one for each unlock the scenes offer; such a step resumes as the last.
  static engine::SaveValueRule StepRule(int mostStep);

  int tutorialCount = 0;
  std::vector<engine::Ref<engine::GameObject>> set1, set2, set3, set4;
  engine::Ref<engine::GameObject> set5, set6;
  std::vector<engine::Ref<engine::GameObject>> set7;
  engine::Ref<engine::GameObject> set8, set10;
  engine::Ref<engine::GameObject> merge1, merge2, merge3;
  // The two board cells whose level steps 5 and 6 watch: any component with an int field
  // "level" (the board's cells), read through its fields, so that this folder needs no board
  // header.
  engine::Ref<engine::Component> slot1, slot2;
  engine::Ref<BuildController> bc, bc2;
  // The first chef's collider, off from step 7 to step 8 so that it cannot be picked up before
  // the switch to the restaurant view; whichever kind of collider the chef has.
  engine::Ref<engine::Collider> c;
  engine::Ref<CamController> _cc;
  engine::Ref<engine::GameObject> resPanel, kitPAnel;
  engine::Ref<engine::GameObject> hend1, hend2;

  void NextState() {}

  // PurchaseWatcher: purchases count while the tutorial's object is active.
  bool Watching() const override;
  // A purchase at the last step (it waits for a waiter at work) leaves the step there: past it
  // no step would ever end the tutorial, and its fee would stay on every purchase.
  void StationBought() override { tutorialCount = std::min(tutorialCount + 1, kLastStep); }

  // The "level" field of a watched board cell; 0 when it is unset or has no such field.
  static int SlotLevel(const engine::Ref<engine::Component>& slot);

  // The names of the hint objects shown now (the hint groups and the two hands), each once, in
  // the order of the fields: what the player sees of the tutorial, for the run's summary.
  std::vector<std::string> ShownHints() const;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RunSteps();
  bool FirstLevelOnBoard() const;
  // The last step's end: a waiter free for a job, or one placed at the waiters' station. With
  // one waiter and a steady flow of guests the dispatcher hands it the next job in the frame it
  // turns free, so the free list alone may never be seen holding it.
  bool WaiterAtWork() const;
  void FindFirstChef();
};

}  // namespace game
