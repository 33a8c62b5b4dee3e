/*
 * Runs a locked slot's life from price to purchase to restore. Opening the panel stores the price
 * in gemCost, and a later press on the open panel charges that stored value, so LoadData has to
 * come before Buy. The purchase raises the count of the slot's kind, which moves table-priced
 * slots of that kind to their next entry. The flag saved under SavedKey links Buy, Bought and
 * LoadGame.
 */
#include "economy/buy_slot.h"

#include "analytics/analytics_clients.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/log.h"
#include "economy/ai_data.h"
#include "economy/game_data.h"
#include "economy/purchase_watcher.h"
#include "economy/saved_records.h"
#include "economy/wallet_ledger.h"

namespace game {

namespace {

// A slot with key "A" is saved under "AGameSlot". UnlockRecordRules builds its rules with this
// function too, so the record checked is the record read.
std::string SavedKey(const std::string& key) { return key + "GameSlot"; }

using engine::Show;

using engine::Shown;

// Null stands both for no registered watcher and for one that is not watching, so callers need a
// single test.
PurchaseWatcher* ActiveWatcher(engine::Scene& scene) {
  PurchaseWatcher* watcher = scene.System<PurchaseWatchers>().watcher();
  return watcher && watcher->Watching() ? watcher : nullptr;
}

// Entry count of a table; 0 past the table's end (the scene check refuses tables shorter than
// the scene's slots).
float TablePrice(const std::vector<float>& table, int count) {
  // The index is the number already bought: with prices {5, 8}, the first purchase costs 5, the
  // second 8, and a count of 2 gives 0.
  return count >= 0 && static_cast<std::size_t>(count) < table.size()
             ? table[static_cast<std::size_t>(count)]
             : 0.0f;
}

}  // namespace

// Repeats only the visible result of a purchase; gems, counts and ledger stay untouched. A saved
// false counts as not bought, like a missing record.
void BuySlot::LoadGame() {
  const engine::SaveStore& store = save_.Of(scene());
  if (!store.HasKey(SavedKey(key)) || !store.GetBool(SavedKey(key))) return;
  Show(obje, true);
  Show(panel, true);
  gameObject().SetActive(false);
}

// Tests the flags in the same order as AddToKindCount, so the count that sets the price is the one
// a purchase raises. Without AI_Data the kind is empty even when a flag is set. The price pointer
// refers into AI_Data and is not a copy.
BuySlot::Kind BuySlot::KindOf() const {
  const AI_Data* data = AI_Data::instance.Get();
  if (!data) return {};
  const engine::SaveStore& store = save_.Of(scene());
  if (fry) return {&data->fryCostData, GameData::Fry_Count(store), "Fry"};
  if (burger) return {&data->burgerCostData, GameData::Burger_Count(store), "Burger"};
  if (pizza) return {&data->pizzaCostData, GameData::Pizza_Count(store), "Pizza"};
  if (sushi) return {&data->sushiCostData, GameData::Sushi_Count(store), "sushi"};
  if (table) return {&data->tableCostData, GameData::Table_Count(store), "table"};
  return {};
}

float BuySlot::PriceNow() const {
  // A fixed cost wins over the flags: a fry slot with cost 50 stays at 50 whatever Fry_Count says.
  if (cost > 0.0f) return cost;
  const Kind kind = KindOf();
  return kind.prices ? TablePrice(*kind.prices, kind.count) : gemCost;
}

float BuySlot::Surcharge() const {
  return ActiveWatcher(scene()) ? PurchaseWatcher::kWatchedSurcharge : 0.0f;
}

void BuySlot::LoadData() {
  // Logs the word and count, such as "Fry2", only when the price comes from a table.
  if (const Kind kind = KindOf(); cost <= 0.0f && kind.prices)
    engine::Log::Info(kind.word + std::to_string(kind.count));
  // Must precede ChargeNow, which adds the surcharge to gemCost: a price of 25 while the tutorial
  // watches is labelled "35".
  gemCost = PriceNow();
  if (engine::Text* text = gemCostText.Get()) text->text = GemLabel(ChargeNow());
}

// The tags show what a purchase takes now, the tutorial's fee included, so that no price reads
// as 0 while gems are charged.
void BuySlot::Update() {
  // Read once, so that the tag and the fee text agree within a frame. The tag uses PriceNow, so it
  // follows the kind's count even before the panel was opened.
  const float surcharge = Surcharge();
  if (engine::Text* tag = priceTag.Get()) tag->text = GemLabel(PriceNow() + surcharge);
  if (engine::Text* fee = feeText.Get())
    fee->text = surcharge > 0.0f
                    ? "Includes a fee of " + GemLabel(surcharge) + " gems while the tutorial runs"
                    : "";
}

float BuySlot::ChargeNow() const { return gemCost + Surcharge(); }

bool BuySlot::Bought() const {
  const engine::SaveStore& store = save_.Of(scene());
  return store.HasKey(SavedKey(key)) && store.GetBool(SavedKey(key));
}

void BuySlot::Sellected() {
  // A bought slot is final: a press that still reaches it (its panel's button) buys nothing
  // twice.
  if (Bought()) {
    Show(buyPanel, false);
    return;
  }
  GameData* wallet = GameData::instance.Get();
  // A missing wallet counts as no gems and is refused below, which is why Buy can dereference the
  // wallet unchecked.
  const float gems = wallet ? wallet->totalGem : 0.0f;
  // An exact balance is enough: for price 25 and fee 10, 35 gems buy, while 34 only refresh the
  // panel and its price.
  if (!wallet || gems < ChargeNow() || !Shown(buyPanel)) {
    // The others close first, so this slot's panel ends up open even if the list contains it.
    for (const auto& other : panels) Show(other, false);
    Show(buyPanel, true);
    LoadData();
    return;
  }
  Buy();
}

void BuySlot::Buy() {
  // Taken before anything changes, so the fee is decided on the state in which the press was
  // accepted.
  PurchaseWatcher* watcher = ActiveWatcher(scene());
  Show(obje, true);
  if (const engine::GameObject* unlocked = obje.Get())
    AnalyticsService().DesignEvent(unlocked->name());
  Show(panel, true);
  gameObject().SetActive(false);
  Show(buyPanel, false);  // the purchase is done: its panel closes, the unlocked object shows
  // gemCost is already fixed, so this purchase still pays the entry of the old count.
  AddToKindCount();
  engine::Log::Info(GemLabel(gemCost));
  GameData& wallet = *GameData::instance.Get();
  wallet.SetGem(-gemCost);
  // Price and fee are recorded apart: 25 plus 10 adds 25 to unlockPrices and 10 to
  // unlockSurcharges, while SetGem itself records both charges.
  WalletLedger& ledger = scene().System<WalletLedger>();
  ledger.unlockPrices += static_cast<double>(gemCost);
  ++ledger.unlocks;
  save_.Of(scene()).SetBool(SavedKey(key), true);
  if (watcher) {
    // Called once the count, price and saved flag are written, so the watcher finds the unlock
    // already stored.
    watcher->StationBought();
    wallet.SetGem(-PurchaseWatcher::kWatchedSurcharge);
    ledger.unlockSurcharges += static_cast<double>(PurchaseWatcher::kWatchedSurcharge);
  }
  // Done with: the panel of what was just bought closes.
  Show(buyPanel, false);
}

// Runs for fixed-price slots as well, so buying one also moves the table price of its kind. A slot
// without a flag changes no count.
void BuySlot::AddToKindCount() const {
  engine::SaveStore& store = save_.Of(scene());
  if (fry)
    GameData::Fry_Count(store, GameData::Fry_Count(store) + 1);
  else if (burger)
    GameData::Burger_Count(store, GameData::Burger_Count(store) + 1);
  else if (pizza)
    GameData::Pizza_Count(store, GameData::Pizza_Count(store) + 1);
  else if (sushi)
    GameData::Sushi_Count(store, GameData::Sushi_Count(store) + 1);
  else if (table)
    GameData::Table_Count(store, GameData::Table_Count(store) + 1);
}

std::vector<engine::SaveValueRule> UnlockRecordRules(const engine::Scene& scene) {
  std::vector<engine::SaveValueRule> rules;
  for (const auto& object : scene.objects()) {
    const BuySlot* slot = object->isTemplate() ? nullptr : object->GetComponent<BuySlot>();
    if (slot) rules.push_back(BoolRecord(SavedKey(slot->key)));
  }
  return rules;
}

void BuySlot::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("cost", cost);
  v.Field("key", key);
  v.Field("panel", panel);
  v.Field("obje", obje);
  v.Field("buyPanel", buyPanel);
  v.Field("panels", panels);
  v.Field("fry", fry);
  v.Field("burger", burger);
  v.Field("pizza", pizza);
  v.Field("sushi", sushi);
  v.Field("table", table);
  v.Field("gemCostText", gemCostText);
  v.Field("gemCost", gemCost);
  v.Field("priceTag", priceTag);
  v.Field("feeText", feeText);
}

}  // namespace game
