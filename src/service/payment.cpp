/*
 * Has the waiter credit its payment, then adds any price above zero to the scene's counts, leaving
 * out free food.
 */
#include "service/payment.h"

#include "agents/ai.h"
#include "core/scene/scene.h"
#include "service/service_counts.h"

namespace game {

float CreditPayment(AI& waiter) {
  const float price = waiter.CreditPayment();
  if (price > 0.0f) {
    ServiceCounts& counts = waiter.scene().System<ServiceCounts>();
    ++counts.paymentsCredited;
    counts.moneyCredited += price;
  }
  return price;
}

}  // namespace game
