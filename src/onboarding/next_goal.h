// The line under the top bar once the tutorial is over: what to do next. A bottleneck comes
// first ("The counter is full: hire a waiter" once half the counter or more has held food for a
// few seconds with no waiter free, or while a chef stands idle because the counter holds its
// food's share), else the cheapest unlock still
// to buy, with its gem price and a bar of the gems towards it. Hidden while the tutorial runs
// and when nothing is left to buy.
//
// A goal reached (its unlock bought) counts in `reached`, which the window reads for a short
// burst and a sound.
#pragma once

#include <string>

#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/ui/ui.h"

namespace game {

class BuySlot;
class GetPointController;
class Tutorial;

class NextGoal : public engine::Behaviour {
 public:
  static constexpr const char* kCounterFull = "The counter is full: hire a waiter";
  // A bottleneck stays on the line at least this long, so that the line does not flicker as
  // each plate is taken and the next one is put down.
  static constexpr float kBottleneckSeconds = 4.0f;
  static constexpr double kPickSeconds = 0.2;
  static constexpr double kCrowdedSeconds = 3.0;

  engine::Ref<Tutorial> tutorial;           // none: no tutorial, goals from the start
  engine::Ref<GetPointController> counter;  // the counter's places for ready food (optional)
  engine::Ref<engine::GameObject> panel;    // shown while there is a goal
  engine::Ref<engine::Text> text;
  engine::Ref<engine::GameObject> barBack;  // the progress bar, hidden for a bottleneck
  engine::Ref<engine::RectTransform> bar;   // its fill; barWidth wide at the full price
  float barWidth = 0.0f;
  int reached = 0;

  struct Goal {
    std::string text;        // empty: no goal
    float progress = -1.0f;  // 0 to 1; < 0: no bar
    engine::Ref<BuySlot> slot;
  };
  // The goal now, as the line shows it (the bottleneck's hold aside).
  Goal Pick() const;
  const Goal& shown() const { return shown_; }

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  bool TutorialRuns() const;
  bool CounterFull() const;
  // Half the counter or more holds food and no waiter is free to carry it.
  bool CounterCrowded() const;
  void Show(const Goal& goal);

  Goal shown_;
  double bottleneckUntil_ = -1.0;
  double nextPick_ = -1.0;
  double crowdedSince_ = -1.0;
};

// The text of an unlock goal: "Next: Burger Station, 12/45 gems".
std::string UnlockGoalText(const std::string& name, float gems, float price);

}  // namespace game
