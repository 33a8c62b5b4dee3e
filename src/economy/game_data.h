// The wallet: money and gems, shown on two labels and kept in the save store, and the saved
// purchase and unlock counters.
//
// The balances are exact at every moment: a credit of money takes effect at once (the fraction
// of the old balance is dropped first) and is written to the store at once; only the amount
// shown on the money label counts up to it over 1.25 s. Credits that overlap count up together,
// and a debit shows at the next frame, also while a count runs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/component.h"
#include "core/scene/object.h"
#include "core/ui/ui.h"

namespace game {

class GameData : public engine::Behaviour {
 public:
  static engine::Ref<GameData> instance;

  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Text> gemText;
  // A double: every whole-number credit adds exactly up to 2^53, far beyond what a player
  // reaches, and it never wraps.
  double totalMoney = 0.0;
  float totalGem = 0.0f;

  // Saved values: each read and write goes to the given save store (the scene's,
  // engine::SaveOf).
  static double Money(const engine::SaveStore& store);
  static void Money(engine::SaveStore& store, double value);
  static float Gem(const engine::SaveStore& store);
  static void Gem(engine::SaveStore& store, float value);
  static int TotalChef(const engine::SaveStore& store);
  static void TotalChef(engine::SaveStore& store, int value);
  static int TotalWaiter(const engine::SaveStore& store);
  static void TotalWaiter(engine::SaveStore& store, int value);
  static int Fry_Count(const engine::SaveStore& store);
  static void Fry_Count(engine::SaveStore& store, int value);
  static int Burger_Count(const engine::SaveStore& store);
  static void Burger_Count(engine::SaveStore& store, int value);
  static int Pizza_Count(const engine::SaveStore& store);
  static void Pizza_Count(engine::SaveStore& store, int value);
  static int Sushi_Count(const engine::SaveStore& store);
  static void Sushi_Count(engine::SaveStore& store, int value);
  static int Table_Count(const engine::SaveStore& store);
  static void Table_Count(engine::SaveStore& store, int value);

  // Changes the money balance by m: a debit at once; a credit drops the fraction, then adds m,
  // and the label counts up to the new balance over 1.25 s.
  void SetMoney(float m);
  // Changes the gem balance by g at once, shown and stored.
  void SetGem(float g);
  void AddMoney();  // SetMoney(100000)
  void AddGem();    // SetGem(100)

  // The amount the money label is showing (counting up to totalMoney after a credit), never
  // below zero nor above the balance.
  double shownMoney() const;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  mutable engine::KeptSave save_;  // the scene's store, read every frame
  // What is still to be counted up of each running credit; the label shows the balance less
  // their sum.
  std::vector<std::shared_ptr<float>> counting_;
  // The label of the amount last shown, kept so that a frame with the same amount writes the
  // text without making it again.
  struct Label {
    double money = 0.0;
    std::string text;
  };
  std::optional<Label> label_;
};

// The label text of an amount of money: its integer part, truncated toward zero; in plain digits
// below a thousand ("957"), and from there in the short form of a phone game, truncated to one
// decimal of its unit ("1.2K", "34.5K", "1.2M", "3.4B", "12T"). The save and the run's summary
// keep the exact amounts.
std::string MoneyLabel(double money);

// What a save must hold for its balances: floats, finite and not negative
// (SaveStoreSettings::rules).
std::vector<engine::SaveValueRule> SavedBalanceRules();
// The label text of a gem balance (and of prices): below a thousand, whole values in plain digits
// ("250") and others in the float's shortest form ("1.5"); from a thousand on, the short form of
// MoneyLabel ("21.5K").
std::string GemLabel(float gem);

}  // namespace game
