#include "economy/game_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/compat/compat.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/fields.h"
#include "core/scene/scene.h"
#include "core/tween/tween.h"
#include "core/ui/amount_text.h"
#include "economy/wallet_ledger.h"

namespace game {

engine::Ref<GameData> GameData::instance;

namespace {

constexpr float kCountSeconds = 1.25f;

// Toward zero, in double precision: no 32-bit cast, so nothing wraps.
double Whole(double value) { return std::trunc(value); }

}  // namespace

double GameData::Money(const engine::SaveStore& store) { return store.GetDouble("Money", 58.0); }
void GameData::Money(engine::SaveStore& store, double value) { store.SetDouble("Money", value); }
float GameData::Gem(const engine::SaveStore& store) { return store.GetFloat("Gem", 20.0f); }
void GameData::Gem(engine::SaveStore& store, float value) { store.SetFloat("Gem", value); }
int GameData::TotalChef(const engine::SaveStore& store) { return store.GetInt("TatalChef", 0); }
void GameData::TotalChef(engine::SaveStore& store, int value) { store.SetInt("TatalChef", value); }
int GameData::TotalWaiter(const engine::SaveStore& store) { return store.GetInt("TotalWaiter", 0); }
void GameData::TotalWaiter(engine::SaveStore& store, int value) {
  store.SetInt("TotalWaiter", value);
}
int GameData::Fry_Count(const engine::SaveStore& store) { return store.GetInt("FryyCount", 0); }
void GameData::Fry_Count(engine::SaveStore& store, int value) { store.SetInt("FryyCount", value); }
int GameData::Burger_Count(const engine::SaveStore& store) {
  return store.GetInt("BurgerrCount", 0);
}
void GameData::Burger_Count(engine::SaveStore& store, int value) {
  store.SetInt("BurgerrCount", value);
}
int GameData::Pizza_Count(const engine::SaveStore& store) { return store.GetInt("PizzaaCount", 0); }
void GameData::Pizza_Count(engine::SaveStore& store, int value) {
  store.SetInt("PizzaaCount", value);
}
int GameData::Sushi_Count(const engine::SaveStore& store) { return store.GetInt("SushiiCount", 0); }
void GameData::Sushi_Count(engine::SaveStore& store, int value) {
  store.SetInt("SushiiCount", value);
}
int GameData::Table_Count(const engine::SaveStore& store) { return store.GetInt("TableeCount", 0); }
void GameData::Table_Count(engine::SaveStore& store, int value) {
  store.SetInt("TableeCount", value);
}

namespace {

// Plain digits of a whole value, whatever its size (no exponent, no 32-bit wrap, no "-0").
std::string WholeDigits(double whole) {
  if (whole == 0.0) return "0";
  char buffer[400];
  auto result = engine::compat::ToCharsWhole(buffer, buffer + sizeof buffer, whole);
  return std::string(buffer, result.ptr);
}

// Whole amounts: plain digits below a thousand, the short form from there on.
std::string WholeLabel(double whole) {
  return std::fabs(whole) < 1000.0 ? WholeDigits(whole) : engine::ShortAmount(whole);
}

}  // namespace

std::string MoneyLabel(double money) {
  if (!std::isfinite(money)) return "0";
  return WholeLabel(std::trunc(money));
}

std::vector<engine::SaveValueRule> SavedBalanceRules() {
  const double most = std::numeric_limits<double>::max();
  // Read as floats: a balance of another type would read as the default and be saved over.
  constexpr auto kFloat = engine::SaveValueRule::Type::kFloat;
  return {{"Money", 0.0, most, kFloat, {}}, {"Gem", 0.0, most, kFloat, {}}};
}

std::string GemLabel(float gem) {
  if (std::isfinite(gem) && std::fabs(gem) >= 1000.0f) return WholeLabel(std::trunc(gem));
  if (std::isfinite(gem) && std::trunc(gem) == gem) return WholeDigits(gem);
  char buffer[64];
  auto result = engine::compat::ToChars(buffer, buffer + sizeof buffer, gem);
  return std::string(buffer, result.ptr);
}

void GameData::Awake() { instance = this; }

void GameData::Start() {
  const engine::SaveStore& store = save_.Of(scene());
  totalMoney = Money(store);
  totalGem = Gem(store);
  SetMoney(0.0f);
  SetGem(0.0f);
}

void GameData::Update() {
  std::erase_if(counting_, [](const std::shared_ptr<float>& rest) { return *rest <= 0.0f; });
  if (engine::Text* text = moneyText.Get()) {
    const double shown = shownMoney();
    // Matched bit for bit: the label depends on the amount alone.
    if (!label_ || std::memcmp(&label_->money, &shown, sizeof shown) != 0)
      label_ = Label{shown, MoneyLabel(shown)};
    text->text = label_->text;
  }
  Money(save_.Of(scene()), totalMoney);
}

double GameData::shownMoney() const {
  double rest = 0.0;
  for (const auto& r : counting_) rest += static_cast<double>(*r);
  // A debit while a credit still counts up (a purchase) would otherwise show the balance less
  // the whole of what is still to count: below what the player has, even below zero.
  return std::clamp(totalMoney - rest, std::min(0.0, totalMoney), totalMoney);
}

void GameData::SetMoney(float m) {
  WalletLedger& ledger = scene().System<WalletLedger>();
  if (m < 0.0f) {
    totalMoney += static_cast<double>(m);
    ledger.moneyCharged -= static_cast<double>(m);
  } else {
    ledger.moneyDropped += totalMoney - Whole(totalMoney);
    ledger.moneyCredited += static_cast<double>(m);
    // The balance is whole and complete at once; what remains of the credit to be shown
    // counts down to zero, so the label counts up from the old whole balance to the new one.
    totalMoney = Whole(totalMoney) + static_cast<double>(m);
    if (m > 0.0f) {
      auto rest = std::make_shared<float>(m);
      counting_.push_back(rest);
      engine::Tweens::Float(
          *this, [rest] { return *rest; }, [rest](float value) { *rest = value; }, 0.0f,
          kCountSeconds);
    }
  }
  Money(save_.Of(scene()), totalMoney);
}

void GameData::SetGem(float g) {
  WalletLedger& ledger = scene().System<WalletLedger>();
  // What the float balance really changed by, so that the ledger adds up as the balance does.
  const float before = totalGem;
  totalGem += g;
  const double change = static_cast<double>(totalGem) - static_cast<double>(before);
  if (change < 0.0)
    ledger.gemsCharged -= change;
  else
    ledger.gemsCredited += change;
  Gem(save_.Of(scene()), totalGem);
  if (gemText) gemText->text = GemLabel(totalGem);
}

void GameData::AddMoney() { SetMoney(100000.0f); }
void GameData::AddGem() { SetGem(100.0f); }

void GameData::Visit(engine::FieldVisitor& v) {
  Behaviour::Visit(v);
  v.Field("moneyText", moneyText);
  v.Field("gemText", gemText);
  // totalMoney is no field: it is a double (fields have no doubles), and Start loads it from the
  // save anyway.
  v.Field("totalGem", totalGem);
}

}  // namespace game
