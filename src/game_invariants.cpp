#include "game_invariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "agents/ai.h"
#include "board/right_button.h"
#include "board/slot.h"
#include "core/save/scene_save.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "economy/ai_data.h"
#include "economy/buy_slot.h"
#include "economy/game_data.h"
#include "economy/wallet_ledger.h"
#include "game_audit.h"
#include "kitchen/chef_controller.h"
#include "kitchen/save_and_load.h"

namespace game {

namespace {

// Walks are the longest part of any job: the far corner of the restaurant is some 40 m from the
// kitchen at the slowest walk of 2.5 m/s, and agents queue behind each other. Cooking takes at
// most 4 s and eating 6 s; a bound of minutes for everything but waiting leaves room for crowds
// without hiding an agent that never gets on.
constexpr double kWalkBound = 180.0;
constexpr double kJobBound = 120.0;
// A customer waits for its plate and for a waiter to take its payment, and a waiter at the counter
// waits for the plate to be cooked, while every waiter or chef of that food is busy; half an
// hour of game time is far beyond any queue of a restaurant with its staff in place.
constexpr double kWaitingBound = 1800.0;
// Between orders an agent starts its next one within the frame, or idles; only one off the
// navigation mesh (being carried, or placed off the floor) stays without an order.
constexpr double kNoOrderBound = 120.0;

bool Near(double a, double b) {
  return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

std::string Amount(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

long long Units(int level) { return level >= 1 && level <= 62 ? 1LL << (level - 1) : 0; }

// The saved purchase count of each unlock kind, by the word of BuySlot's flags.
std::map<std::string, int> UnlockCounts(const engine::SaveStore& store) {
  return {{"fry", GameData::Fry_Count(store)},
          {"burger", GameData::Burger_Count(store)},
          {"pizza", GameData::Pizza_Count(store)},
          {"sushi", GameData::Sushi_Count(store)},
          {"table", GameData::Table_Count(store)}};
}

const std::vector<float>* UnlockTable(const AI_Data& data, const std::string& kind) {
  if (kind == "fry") return &data.fryCostData;
  if (kind == "burger") return &data.burgerCostData;
  if (kind == "pizza") return &data.pizzaCostData;
  if (kind == "sushi") return &data.sushiCostData;
  return &data.tableCostData;
}

// What the purchases from count `from` up to `to` of a kind cost, by price(table, n).
template <class Price>
double PricesBetween(const std::vector<float>& table, int from, int to, Price price) {
  double sum = 0.0;
  for (int n = std::max(from, 0); n < to; ++n) sum += static_cast<double>(price(table, n));
  return sum;
}

float UnlockPrice(const std::vector<float>& table, int n) {
  return static_cast<std::size_t>(n) < table.size() ? table[static_cast<std::size_t>(n)] : 0.0f;
}

bool IsStaffAgent(const AI& agent) {
  return (agent.isChef || agent.isWaiter) && agent.gameObject().GetComponent<ChefController>();
}

bool IsWaiterRoster(const SaveAndLoad& roster) {
  const engine::GameObject* staff = roster.referanceObje.Get();
  const AI* agent = staff ? staff->GetComponent<AI>() : nullptr;
  return agent && agent->isWaiter;
}

}  // namespace

bool IsWaitingState(const std::string& state) {
  return state == "MealOrderState" || state == "PayState" || state == "TakePlateState";
}

double StateBound(const std::string& state) {
  if (state == "IdleState") return -1.0;
  if (state == "none") return kNoOrderBound;
  if (state == "GoSamewhereState") return kWalkBound;
  if (IsWaitingState(state)) return kWaitingBound;
  return kJobBound;
}

InvariantAudit::InvariantAudit(engine::Scene& scene) {
  const WalletLedger& ledger = scene.System<WalletLedger>();
  const engine::SaveStore& store = engine::SaveOf(scene);
  start_.money = GameData::Money(store);
  start_.gems = GameData::Gem(store);
  start_.chefs = GameData::TotalChef(store);
  start_.waiters = GameData::TotalWaiter(store);
  start_.unlockCounts = UnlockCounts(store);
  start_.credited = ledger.moneyCredited;
  start_.charged = ledger.moneyCharged;
  start_.dropped = ledger.moneyDropped;
  start_.gemsCredited = ledger.gemsCredited;
  start_.gemsCharged = ledger.gemsCharged;
  start_.unlockPrices = ledger.unlockPrices;
  start_.unlockSurcharges = ledger.unlockSurcharges;
  start_.unlocks = ledger.unlocks;
  // A roster with nothing stored brings the scene's seed: staff that nobody paid for. Once its
  // roster has been written, the seed lives on in the save's records (the roster, the board, or
  // another station's roster), so it is counted on every run of the scene, not only the first.
  ForEachLive<SaveAndLoad>(scene, [&](const SaveAndLoad& roster) {
    for (int level : roster.startLevels)
      (IsWaiterRoster(roster) ? seedWaiters_ : seedChefs_) += Units(level);
  });
}

void InvariantAudit::Violation(const std::string& what) {
  ++violations_;
  char when[32];
  std::snprintf(when, sizeof when, "at %.2f s: ", time_);
  const std::string line = when + what;
  if (found_.size() < kLoggedViolations) {
    found_.push_back(line);
    engine::Log::Write("audit: " + line);
  }
}

void InvariantAudit::BeforeFrame(engine::Scene& scene, float dt, bool pointerDown) {
  time_ += static_cast<double>(dt);
  if (pointerDown || pointerDown_ != pointerDown) quietSince_ = time_;
  pointerDown_ = pointerDown;
  if (time_ >= nextSample_) {
    nextSample_ = time_ + kSampleSeconds;
    SampleAgents(scene);
  }
  if (!startHashTaken_ && time_ - quietSince_ >= kQuietSeconds && time_ >= kQuietSeconds) {
    startHashTaken_ = true;
    startHash_ = ProgressHash(scene);
  }
  if (time_ >= nextCheck_) {
    nextCheck_ += kCheckSeconds;
    Check(scene);
  } else if (staffDue_) {
    CheckStaff(scene);
  }
}

void InvariantAudit::Finish(engine::Scene& scene) {
  // A carry still in progress leaves the staff part deferred: it is never counted mid-way.
  Check(scene);
  endHash_ = ProgressHash(scene);
}

void InvariantAudit::Check(engine::Scene& scene) {
  ++checks_;
  CheckMoney(scene);
  CheckGems(scene);
  CheckTables(scene);
  staffDue_ = true;
  CheckStaff(scene);
  if (staffDue_) ++staffDeferred_;
}

void InvariantAudit::CheckMoney(engine::Scene& scene) {
  const WalletLedger& ledger = scene.System<WalletLedger>();
  const double money = GameData::Money(engine::SaveOf(scene));
  if (const GameData* wallet = GameData::instance.Get(); wallet && !Near(wallet->totalMoney, money))
    Violation("the wallet holds " + Amount(wallet->totalMoney) + " money, the save " +
              Amount(money));
  if (money < 0.0) Violation("the money is below zero: " + Amount(money));
  const double charged = ledger.moneyCharged - start_.charged;
  const double expected = start_.money + (ledger.moneyCredited - start_.credited) - charged -
                          (ledger.moneyDropped - start_.dropped);
  if (!Near(money, expected))
    Violation("the money is " + Amount(money) + ", but the start, credits and charges make " +
              Amount(expected));
  const AI_Data* data = AI_Data::instance.Get();
  if (!data) return;
  const double prices =
      PricesBetween(data->chefCostData, start_.chefs, GameData::TotalChef(engine::SaveOf(scene)),
                    RightButton::Price) +
      PricesBetween(data->waiterCostData, start_.waiters,
                    GameData::TotalWaiter(engine::SaveOf(scene)), RightButton::Price);
  if (!Near(charged, prices))
    Violation("money charged " + Amount(charged) + ", but the staff bought since the start cost " +
              Amount(prices));
}

void InvariantAudit::CheckGems(engine::Scene& scene) {
  const WalletLedger& ledger = scene.System<WalletLedger>();
  const double gems = GameData::Gem(engine::SaveOf(scene));
  if (const GameData* wallet = GameData::instance.Get(); wallet && !Near(wallet->totalGem, gems))
    Violation("the wallet holds " + Amount(wallet->totalGem) + " gems, the save " + Amount(gems));
  if (gems < 0.0) Violation("the gems are below zero: " + Amount(gems));
  const double charged = ledger.gemsCharged - start_.gemsCharged;
  const double expected = start_.gems + (ledger.gemsCredited - start_.gemsCredited) - charged;
  if (!Near(gems, expected))
    Violation("the gems are " + Amount(gems) + ", but the start, credits and charges make " +
              Amount(expected));
  const double prices = ledger.unlockPrices - start_.unlockPrices;
  const double paid = prices + ledger.unlockSurcharges - start_.unlockSurcharges;
  if (!Near(charged, paid))
    Violation("gems charged " + Amount(charged) + ", but the unlocks paid " + Amount(paid));
  int counted = 0;
  for (const auto& [kind, count] : UnlockCounts(engine::SaveOf(scene)))
    counted += count - start_.unlockCounts[kind];
  if (counted != ledger.unlocks - start_.unlocks)
    Violation(std::to_string(ledger.unlocks - start_.unlocks) +
              " unlocks paid, but the saved counts grew by " + std::to_string(counted));
  // The kinds' tables price every unlock, unless a slot has a fixed price of its own.
  bool fixedPrice = false;
  ForEachLive<BuySlot>(scene, [&](const BuySlot& slot) { fixedPrice |= slot.cost > 0.0f; });
  const AI_Data* data = AI_Data::instance.Get();
  if (!data || fixedPrice) return;
  double tablePrices = 0.0;
  for (const auto& [kind, count] : UnlockCounts(engine::SaveOf(scene)))
    tablePrices +=
        PricesBetween(*UnlockTable(*data, kind), start_.unlockCounts[kind], count, UnlockPrice);
  if (!Near(prices, tablePrices))
    Violation("unlocks paid " + Amount(prices) + ", but their tables price them at " +
              Amount(tablePrices));
}

void InvariantAudit::CheckTables(engine::Scene& scene) {
  const nlohmann::json tables = TableAudit(scene);
  for (const char* fault : {"freeTwice", "heldTwice", "freeAndHeld"})
    if (tables[fault].get<int>() > 0)
      Violation("tables " + std::string(fault) + ": " + std::to_string(tables[fault].get<int>()) +
                " (" + tables.dump() + ")");
}

void InvariantAudit::CheckStaff(engine::Scene& scene) {
  bool carried = time_ - quietSince_ < kQuietSeconds;
  for (const AI* agent : scene.FindObjectsOfType<AI>())
    carried |= IsStaffAgent(*agent) && !agent->myBuild.Get();
  if (carried) {
    return;
  }
  staffDue_ = false;
  ++staffChecks_;
  // Each board's icons, known by the buy button that fills the board.
  std::set<const engine::GameObject*> waiterIcons;
  ForEachLive<RightButton>(scene, [&](const RightButton& button) {
    if (button.waiter)
      for (const auto& icon : button.slots) waiterIcons.insert(icon.Get());
  });
  long long chefs = 0, waiters = 0;
  ForEachLive<Slot>(scene, [&](const Slot& cell) {
    if (cell.iconShown() && cell.level < 1)
      Violation("a board cell shows an icon of level " + std::to_string(cell.level));
    (waiterIcons.count(cell.icon()) ? waiters : chefs) += Units(HeldLevel(cell));
  });
  ForEachLive<SaveAndLoad>(scene, [&](const SaveAndLoad& roster) {
    for (int level : roster.HeldLevels())
      (IsWaiterRoster(roster) ? waiters : chefs) += Units(level);
  });
  const long long boughtChefs = GameData::TotalChef(engine::SaveOf(scene)) + seedChefs_,
                  boughtWaiters = GameData::TotalWaiter(engine::SaveOf(scene)) + seedWaiters_;
  if (chefs != boughtChefs)
    Violation(std::to_string(boughtChefs) + " chefs bought, but the board and rosters hold " +
              std::to_string(chefs));
  if (waiters != boughtWaiters)
    Violation(std::to_string(boughtWaiters) + " waiters bought, but the board and rosters hold " +
              std::to_string(waiters));
  const nlohmann::json audit = StaffAudit(scene);
  for (const auto& [station, entry] : audit["stations"].items()) {
    if (entry["staff"] != entry["roster"])
      Violation(station + " has staff of levels " + entry["staff"].dump() + ", its roster " +
                entry["roster"].dump());
    if (entry["restored"] != entry["roster"])
      Violation(station + " would bring back " + entry["restored"].dump() + ", its roster holds " +
                entry["roster"].dump());
  }
}

void InvariantAudit::SampleAgents(engine::Scene& scene) {
  for (auto it = tracks_.begin(); it != tracks_.end();)
    it = it->second.agent.Get() ? std::next(it) : tracks_.erase(it);
  // Waiting is bounded only while every open station has staff to serve it.
  bool staffed = true;
  const nlohmann::json staff = StaffAudit(scene);
  for (const auto& [station, entry] : staff["stations"].items())
    staffed &= !entry["roster"].empty();
  for (AI* agent : scene.FindObjectsOfType<AI>()) {
    const auto* machine = agent->stateMachine();
    const unsigned long long changes = machine ? machine->changes() : 0;
    const std::string state(StateName(agent->activeOrder.get()));
    Track& track = tracks_[agent];
    if (track.agent.Get() != agent || track.changes != changes || track.state != state ||
        (IsWaitingState(state) && !staffed)) {
      track = Track{agent, changes, state, time_, false};
      continue;
    }
    const double bound = StateBound(state);
    if (bound < 0.0 || track.reported || time_ - track.since <= bound) continue;
    track.reported = true;
    Violation(agent->gameObject().name() + " has been in " + state + " for " +
              Amount(time_ - track.since) + " s (bound " + Amount(bound) + " s)");
  }
}

nlohmann::json InvariantAudit::Summary() const {
  return {{"checks", checks_},
          {"staffChecks", staffChecks_},
          {"staffDeferred", staffDeferred_},
          {"violations", violations_},
          {"found", found_},
          {"progressHashStart", startHash_},
          {"progressHashEnd", endHash_}};
}

}  // namespace game
