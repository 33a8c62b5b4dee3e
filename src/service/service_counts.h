// Running counts of what happened in a restaurant scene, for the run summary, the debug view and
// balancing: customers that came, were served, paid and left, and what the payments brought. The
// service's and the kitchen's states add to them; nothing in the game reads them.
//
// One per scene, made on first use: scene.System<ServiceCounts>(). It never steps.
#pragma once

#include <cstdint>

#include "core/scene/scene.h"

namespace game {

class ServiceCounts final : public engine::SceneSystem {
 public:
  static constexpr int kPhase = engine::FramePhase::Passive;
  ServiceCounts() = default;  // all zero, for a scene where nothing has happened yet
  explicit ServiceCounts(engine::Scene&) {}
  void Step(float) override {}

  std::int64_t customersArrived = 0;     // created by the spawner
  std::int64_t customersServed = 0;      // a plate was put on their table
  std::int64_t customersPaid = 0;        // a waiter took their payment at the table
  std::int64_t customersGone = 0;        // left through the exit
  std::int64_t customersTurnedAway = 0;  // sat down with nothing to order and left
  std::int64_t paymentsCredited = 0;     // payments handed in at the cashier that brought money
  double moneyCredited = 0.0;            // what those payments brought
  std::int64_t gemsSent = 0;             // gems sent flying to the gem counter
  std::int64_t foodsCooked = 0;          // food put on the counter
  std::int64_t tablesCleaned = 0;
};

}  // namespace game
