// The one road of a customer's payment, from the waiter at the cashier to the save:
//   CreditPayment(waiter)
//     -> AI::CreditPayment: the price of the waiter's last food, from the food table (food.h)
//        -> GameData::SetMoney: the balance, the ledger (WalletLedger), the label and the save
//     -> the scene's ServiceCounts: one payment more, and its price
#pragma once

namespace game {

class AI;

// Credits the payment that waiter hands in and counts it; returns its price (0: a food that
// brings nothing, which is neither credited nor counted).
float CreditPayment(AI& waiter);

}  // namespace game
