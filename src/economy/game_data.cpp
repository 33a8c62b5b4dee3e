#include "economy/game_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/compat/compat.h"
#include "core/scene/fields.h"
#include "core/save/save_store.h"
#include "core/scene/scene.h"
#include "core/ui/amount_text.h"
#include "core/tween/tween.h"
#include "economy/wallet_ledger.h"

namespace game {

engine::Ref<GameData> GameData::instance;

namespace {

constexpr float kCountSeconds = 1.25f;

// Toward zero, in double precision: no 32-bit cast, so nothing wraps.
double Whole(double value) { return std::trunc(value); }

float LoadFloat(const char* key, float fallback) {
  return engine::SaveStore::Current().GetFloat(key, fallback);
}
void StoreFloat(const char* key, float value) { engine::SaveStore::Current().SetFloat(key, value); }
int LoadInt(const char* key) { return engine::SaveStore::Current().GetInt(key, 0); }
void StoreInt(const char* key, int value) { engine::SaveStore::Current().SetInt(key, value); }

}  // namespace

double GameData::Money() { return engine::SaveStore::Current().GetDouble("Money", 58.0); }
void GameData::Money(double value) { engine::SaveStore::Current().SetDouble("Money", value); }
float GameData::Gem() { return LoadFloat("Gem", 20.0f); }
void GameData::Gem(float value) { StoreFloat("Gem", value); }
int GameData::TotalChef() { return LoadInt("TatalChef"); }
void GameData::TotalChef(int value) { StoreInt("TatalChef", value); }
int GameData::TotalWaiter() { return LoadInt("TotalWaiter"); }
void GameData::TotalWaiter(int value) { StoreInt("TotalWaiter", value); }
int GameData::Fry_Count() { return LoadInt("FryyCount"); }
void GameData::Fry_Count(int value) { StoreInt("FryyCount", value); }
int GameData::Burger_Count() { return LoadInt("BurgerrCount"); }
void GameData::Burger_Count(int value) { StoreInt("BurgerrCount", value); }
int GameData::Pizza_Count() { return LoadInt("PizzaaCount"); }
void GameData::Pizza_Count(int value) { StoreInt("PizzaaCount", value); }
int GameData::Sushi_Count() { return LoadInt("SushiiCount"); }
void GameData::Sushi_Count(int value) { StoreInt("SushiiCount", value); }
int GameData::Table_Count() { return LoadInt("TableeCount"); }
void GameData::Table_Count(int value) { StoreInt("TableeCount", value); }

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
  totalMoney = Money();
  totalGem = Gem();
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
  Money(totalMoney);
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
  Money(totalMoney);
}

void GameData::SetGem(float g) {
  WalletLedger& ledger = scene().System<WalletLedger>();
  // What the float balance really changed by, so that the ledger adds up as the balance does.
  const float before = totalGem;
  totalGem += g;
  const double change = static_cast<double>(totalGem) - static_cast<double>(before);
  if (change < 0.0) ledger.gemsCharged -= change;
  else ledger.gemsCredited += change;
  Gem(totalGem);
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
