/*
 * Chooses the one line of advice on screen and keeps its panel, text and bar in step with it.
 * Update runs the path: it settles a goal whose unlock was bought, refreshes the crowding clock,
 * asks Pick for a goal, lets a recent bottleneck override it, and hands the result to Show. The
 * clock must be refreshed before Pick, because CounterFull reads it there.
 */
#include "onboarding/next_goal.h"

#include <algorithm>
#include <cmath>

#include "agents/point_pool.h"
#include "core/save/scene_save.h"
#include "core/scene/fields.h"
#include "core/scene/scene.h"
#include "economy/buy_slot.h"
#include "economy/game_data.h"
#include "kitchen/bench_controller.h"
#include "onboarding/tutorial.h"
#include "service/table_manager.h"

namespace game {

namespace {

// Negative amounts read as 0.
std::string Whole(float amount) { return MoneyLabel(static_cast<double>(std::max(0.0f, amount))); }

}  // namespace

bool NextGoal::CounterCrowded() const {
  const TableManager* manager = TableManager::Instance();
  // Doubling the food count avoids integer halving: with 7 places, 4 foods count as half (8 >= 7)
  // and 3 do not (6 < 7). A counter without places is ruled out first, since 0 >= 0 would pass.
  const GetPointController* places = counter.Get();
  return places && manager && !places->points.empty() && manager->waiter.empty() &&
         manager->foods.size() * 2 >= places->points.size();
}

bool NextGoal::CounterFull() const {
  // A negative crowdedSince_ means not crowded now, so it must not enter the subtraction.
  if (crowdedSince_ >= 0.0 && scene().time() - crowdedSince_ >= kCrowdedSeconds) return true;
  const auto benches = scene().FindObjectsOfType<BenchController>();
  return std::any_of(benches.begin(), benches.end(), [](const BenchController* b) {
    return b->isActiveAndEnabled() && b->WaitsForCounter();
  });
}

// Gems are capped at the price: 60 gems towards 45 read as 45/45.
std::string UnlockGoalText(const std::string& name, float gems, float price) {
  return "Next: " + name + ", " + Whole(std::min(gems, price)) + "/" + Whole(price) + " gems";
}

bool NextGoal::TutorialRuns() const {
  const Tutorial* t = tutorial.Get();
  return t && t->isActiveAndEnabled();
}

NextGoal::Goal NextGoal::Pick() const {
  if (TutorialRuns()) return {};
  if (CounterFull()) return {kCounterFull, -1.0f, nullptr};
  BuySlot* next = nullptr;
  float price = 0.0f;
  for (BuySlot* slot : scene().FindObjectsOfType<BuySlot>()) {
    // A slot without obje is skipped because the goal's text takes its name from there.
    if (!slot->isActiveAndEnabled() || slot->Bought() || !slot->obje) continue;
    const float charge = slot->PriceNow() + slot->Surcharge();
    // The strict comparison keeps the first slot found when two cost the same.
    if (!next || charge < price) {
      next = slot;
      price = charge;
    }
  }
  if (!next) return {};
  const float gems = GameData::Gem(engine::SaveOf(scene()));
  // A free unlock shows a full bar and avoids a division by zero.
  const float progress = price > 0.0f ? std::clamp(gems / price, 0.0f, 1.0f) : 1.0f;
  return {UnlockGoalText(next->obje->name(), gems, price), progress, next};
}

void NextGoal::Update() {
  // The goal's unlock was bought: reached, whatever comes next.
  if (const BuySlot* slot = shown_.slot.Get(); slot && slot->Bought()) {
    ++reached;
    // Clearing the slot makes a purchase count once; resetting nextPick_ replaces the line in this
    // same frame.
    shown_.slot = nullptr;
    nextPick_ = -1.0;
  }
  // The line reads the whole scene: a few times a second is enough for a player to read it.
  const double now = scene().time();
  if (now < nextPick_) return;
  nextPick_ = now + kPickSeconds;
  if (!CounterCrowded())
    crowdedSince_ = -1.0;
  else if (crowdedSince_ < 0.0)
    crowdedSince_ = now;
  Goal goal = Pick();
  // Tested before the override below, so a held message does not extend its own hold: last picked
  // at 10 s, it ends at 14 s.
  if (goal.text == kCounterFull) {
    bottleneckUntil_ = now + kBottleneckSeconds;
  } else if (now < bottleneckUntil_ && !TutorialRuns()) {
    goal = {kCounterFull, -1.0f, nullptr};
  }
  Show(goal);
}

void NextGoal::Show(const Goal& goal) {
  shown_ = goal;
  if (engine::GameObject* p = panel.Get(); p && p->activeSelf() == goal.text.empty())
    p->SetActive(!goal.text.empty());
  if (goal.text.empty()) return;
  if (engine::Text* label = text.Get()) label->text = goal.text;
  const bool hasBar = goal.progress >= 0.0f;
  if (engine::GameObject* back = barBack.Get(); back && back->activeSelf() != hasBar)
    back->SetActive(hasBar);
  if (engine::RectTransform* fill = bar.Get(); fill && hasBar) {
    const float width = barWidth * goal.progress;
    fill->size.x = width;
    // Anchored at the left end of the bar: the fill grows to the right.
    fill->anchoredPosition.x = width / 2.0f;
  }
}

void NextGoal::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("tutorial", tutorial);
  v.Field("counter", counter);
  v.Field("panel", panel);
  v.Field("text", text);
  v.Field("barBack", barBack);
  v.Field("bar", bar);
  v.Field("barWidth", barWidth);
}

}  // namespace game
