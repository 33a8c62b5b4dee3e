// The invariant audit of a running restaurant, for long runs and tests (--audit): once a game
// minute it checks that nothing was made, lost or paid twice, and collects what it finds wrong.
//
// What it checks:
// - money: the saved balance is the wallet's; it equals the balance at the start plus what was
//   credited, less what was charged and the fractions that credits drop (economy/wallet_ledger.h);
//   what was charged is exactly the price of each chef and waiter bought since the start, at the
//   purchase count it was bought at; no balance is below zero;
// - gems: likewise, and what was charged is exactly what the unlocks said they cost with their
//   surcharges, and those prices are the kinds' table prices at their purchase counts;
// - staff: every chef and waiter bought (the saved purchase counts, with those the scene seeds
//   at its stations, which nobody buys) is on its board or in one station's roster, a level-n
//   icon or staff member standing for 2^(n-1) purchases; every
//   station's staff are its roster's levels, and the save would bring that roster back. A carry
//   or a drag moves staff between these records over a few frames, so this part waits for a quiet
//   moment (no pointer down for kQuietSeconds and no staff member without a station) and is
//   counted as deferred until then;
// - tables: none free twice, held twice, or free and held at once;
// - agents: none stays in one state longer than that state's bound (StateBound).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/scene/object.h"

namespace engine {
class Scene;
}

namespace game {

class AI;

// The longest time in game seconds that an agent may stay in the state named state; a negative
// value: no bound (idle staff may wait for work for ever). Waiting states: a customer waiting to
// be served or to pay (MealOrderState, PayState) and a waiter waiting at the counter for a plate
// (TakePlateState); their bound holds only while every open station has staff.
double StateBound(const std::string& state);
bool IsWaitingState(const std::string& state);

class InvariantAudit {
 public:
  static constexpr double kCheckSeconds = 60.0;
  static constexpr double kQuietSeconds = 0.5;
  static constexpr double kSampleSeconds = 0.25;  // how often agents' states are looked at
  static constexpr std::size_t kLoggedViolations = 20;

  // Takes the starting balances, counts and the ledger from the scene that runs now.
  explicit InvariantAudit(engine::Scene& scene);

  // Before each frame: dt the frame's step, pointerDown whether any pointer is held.
  void BeforeFrame(engine::Scene& scene, float dt, bool pointerDown);
  // The last checks, at the end of the run, whatever the time.
  void Finish(engine::Scene& scene);

  bool ok() const { return violations_ == 0; }
  // "checks", "staffChecks", "staffDeferred", "violations", "found" (the first messages),
  // "progressHashStart", "progressHashEnd".
  nlohmann::json Summary() const;

 private:
  struct Start {
    double money = 0, gems = 0;
    int chefs = 0, waiters = 0;
    std::map<std::string, int> unlockCounts;
    double credited = 0, charged = 0, dropped = 0;
    double gemsCredited = 0, gemsCharged = 0, unlockPrices = 0, unlockSurcharges = 0;
    std::int64_t unlocks = 0;
  };
  struct Track {
    engine::Ref<AI> agent;
    unsigned long long changes = 0;
    std::string state;
    double since = 0;
    bool reported = false;
  };

  void Check(engine::Scene& scene);
  void CheckMoney(engine::Scene& scene);
  void CheckGems(engine::Scene& scene);
  void CheckTables(engine::Scene& scene);
  void CheckStaff(engine::Scene& scene);
  void SampleAgents(engine::Scene& scene);
  void Violation(const std::string& what);

  Start start_;
  long long seedChefs_ = 0, seedWaiters_ = 0;  // staff the scene seeded, which nobody bought
  double time_ = 0, nextCheck_ = kCheckSeconds, nextSample_ = 0, quietSince_ = 0;
  bool pointerDown_ = false, staffDue_ = false, startHashTaken_ = false;
  std::map<const AI*, Track> tracks_;
  std::int64_t checks_ = 0, staffChecks_ = 0, staffDeferred_ = 0, violations_ = 0;
  std::vector<std::string> found_;
  std::string startHash_, endHash_;
};

}  // namespace game
