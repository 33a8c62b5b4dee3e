// A locked station or table and its unlock button: the first press opens the purchase panel with
// the gem price, a press while the panel is open and the gems suffice unlocks it for good.
//
// The price is the fixed `cost` when above 0, else the entry of the kind's balancing table at the
// count of that kind bought so far. The slot's kind is its first flag set of fry, burger, pizza,
// sushi, table. The unlock is saved under key + "GameSlot" and restored on the slot's first frame.
// A purchase closes the slot's purchase panel, and a bought slot buys nothing again.
//
// While the tutorial watches purchases (economy/purchase_watcher.h), a purchase costs 10 gems on
// top of the price and tells the tutorial; with fewer gems than price and surcharge it is refused
// like any purchase without enough gems, so no gem balance ever goes below zero.
#pragma once

#include <string>
#include <vector>

#include "core/save/save_store.h"

#include "core/save/scene_save.h"
#include "core/scene/component.h"
#include "core/scene/game_object.h"
#include "core/scene/object.h"
#include "core/scene/scene.h"
#include "core/ui/ui.h"

namespace game {

class BuySlot : public engine::Behaviour {
 public:
  float cost = 0.0f;
  std::string key;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> obje;
  engine::Ref<engine::GameObject> buyPanel;
  std::vector<engine::Ref<engine::GameObject>> panels;
  bool fry = false;
  bool burger = false;
  bool pizza = false;
  bool sushi = false;
  bool table = false;
  engine::Ref<engine::Text> gemCostText;
  float gemCost = 0.0f;
  // A label on the locked slot's own button that shows, every frame, what the slot would cost
  // now (optional): the player sees the price before the first press.
  engine::Ref<engine::Text> priceTag;
  // A label of the purchase panel that tells, while the tutorial watches, that a purchase costs
  // its fee on top of the price (optional; empty otherwise).
  engine::Ref<engine::Text> feeText;

  void LoadGame();
  // The button's action: opens the purchase panel, or buys.
  void Sellected();
  // Works out and shows the price.
  void LoadData();

  // The price by the fixed cost or the kind's table at its count now, without logging; the
  // current gemCost when the slot has no kind.
  float PriceNow() const;
  // What a purchase takes from the gems now: the price, and the surcharge while the tutorial
  // watches.
  float ChargeNow() const;
  // The tutorial's fee on a purchase now: its surcharge while it watches, else 0.
  float Surcharge() const;
  // Whether the slot was bought (saved under key + "GameSlot"); a bought slot's press buys
  // nothing and closes its purchase panel.
  bool Bought() const;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Start() override { LoadGame(); }
  void Update() override;

 private:
  mutable engine::KeptSave save_;  // the scene's store, read every frame
  void Buy();
  void AddToKindCount() const;
  // The slot's kind: its price table, how many of it were bought, its word in the log.
  struct Kind {
    const std::vector<float>* prices = nullptr;  // none when no kind flag is set
    int count = 0;
    std::string word;
  };
  Kind KindOf() const;
};

// What the scene's unlocks must hold in a save (SaveStoreSettings::rules): a bool each.
std::vector<engine::SaveValueRule> UnlockRecordRules(const engine::Scene& scene);

// A purchase panel's canvas: no behaviour.
class BuyCanvas : public engine::Behaviour {};

}  // namespace game
