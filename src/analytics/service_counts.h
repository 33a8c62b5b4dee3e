// Running counts of what happened in the restaurant, for the run summary and for balancing:
// customers that came, were served, paid and left, and what the payments brought. The service's
// states add to them; nothing in the game reads them.
#pragma once

#include <cstdint>

namespace game {

struct ServiceCounts {
  std::int64_t customersArrived = 0;  // created by the spawner
  std::int64_t customersServed = 0;   // a plate was put on their table
  std::int64_t customersPaid = 0;     // a waiter took their payment at the table
  std::int64_t customersGone = 0;     // left through the exit
  std::int64_t customersTurnedAway = 0;  // sat down with nothing to order and left
  std::int64_t paymentsCredited = 0;  // payments handed in at the cashier that brought money
  double moneyCredited = 0.0;         // what those payments brought
  std::int64_t gemsSent = 0;          // gems sent flying to the gem counter
  std::int64_t foodsCooked = 0;       // food put on the counter
  std::int64_t tablesCleaned = 0;

  static ServiceCounts& Get();
  static void Reset() { Get() = ServiceCounts{}; }
};

}  // namespace game
