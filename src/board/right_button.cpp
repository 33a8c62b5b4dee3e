#include "board/right_button.h"

#include <algorithm>

#include "board/slot.h"
#include "board/slot_save.h"
#include "core/save/scene_save.h"
#include "core/scene/fields.h"
#include "economy/ai_data.h"
#include "economy/game_data.h"

namespace game {

namespace {

// base to the power n by squaring: multiplications only, so the same on every platform.
float Power(float base, int n) {
  float result = 1.0f;
  for (; n > 0; n >>= 1, base *= base)
    if (n & 1) result *= base;
  return result;
}

// How much dearer each purchase past the table's end is than the one before: the table's own
// last step, so that the curve goes on as it was rising; a table that ends flat or falling, or
// has a single entry, rises by the fallback.
float GrowthPastTheEnd(const std::vector<float>& table, int last) {
  constexpr float kFallback = 1.07f;
  if (last < 1 || table[static_cast<std::size_t>(last - 1)] <= 0.0f) return kFallback;
  const float step =
      table[static_cast<std::size_t>(last)] / table[static_cast<std::size_t>(last - 1)];
  return step > 1.0f ? step : kFallback;
}

}  // namespace

float RightButton::Price(const std::vector<float>& table, int count) {
  if (table.empty()) return 0.0f;
  const int last = std::min(kLastEntry, static_cast<int>(table.size()) - 1);
  const int n = std::max(count, 0);
  if (n <= last) return table[static_cast<std::size_t>(n)];
  return table[static_cast<std::size_t>(last)] * Power(GrowthPastTheEnd(table, last), n - last);
}

void RightButton::Awake() { myButton = gameObject().GetComponent<engine::Button>(); }

void RightButton::Update() { Refresh(); }

int RightButton::Count() const {
  const engine::SaveStore& store = save_.Of(scene());
  return chef ? GameData::TotalChef(store) : GameData::TotalWaiter(store);
}

void RightButton::Refresh() {
  const AI_Data* data = AI_Data::instance.Get();
  // Without the data object, cost keeps its previous value.
  if (data) cost = Price(chef ? data->chefCostData : data->waiterCostData, Count());
  const GameData* wallet = GameData::instance.Get();
  const bool affordable = wallet && cost <= wallet->totalMoney;
  if (engine::Text* label = costText.Get(); label && (cost != shownCost_ || label->text.empty())) {
    label->text = GemLabel(cost);
    shownCost_ = cost;
  }
  if (engine::Text* label = costText.Get()) label->color = affordable ? affordColor : tooDearColor;
  if (engine::Button* button = myButton.Get()) button->interactable = affordable;
}

engine::GameObject* RightButton::FirstFreeIcon() const {
  // An inactive icon marks a free cell; the order of slots decides which fills first.
  for (const auto& s : slots)
    if (engine::GameObject* icon = s.Get(); icon && !icon->activeSelf()) return icon;
  return nullptr;
}

void RightButton::GetAStafIcon() {
  GameData* wallet = GameData::instance.Get();
  Refresh();
  // A press that reaches here with the button unusable (a binding, a script) buys nothing
  // either: the balance never goes below the price.
  if (!wallet || cost > wallet->totalMoney) return;
  engine::GameObject* icon = FirstFreeIcon();
  Slot* cell = icon ? icon->GetComponentInParent<Slot>() : nullptr;
  if (!cell) return;
  cell->level = 1;
  icon->SetActive(true);
  engine::SaveStore& store = save_.Of(scene());
  if (chef) GameData::TotalChef(store, GameData::TotalChef(store) + 1);
  if (waiter) GameData::TotalWaiter(store, GameData::TotalWaiter(store) + 1);
  wallet->SetMoney(-cost);
  // The money is stored at once; so is what it bought.
  if (SlotSave* save = icon->GetComponentInParent<SlotSave>()) save->WriteNow();
  Refresh();
}

void RightButton::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("costText", costText);
  v.Field("chef", chef);
  v.Field("waiter", waiter);
  v.Field("slots", slots);
  v.Field("cost", cost);
  v.Field("affordColor", affordColor);
  v.Field("tooDearColor", tooDearColor);
}

}  // namespace game
