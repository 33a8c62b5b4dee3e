/*
 * Holds the ledger as a function-local static, built on the first call.
 */
#include "economy/wallet_ledger.h"

namespace game {

WalletLedger& WalletLedger::Current() {
  static WalletLedger ledger;
  return ledger;
}

}  // namespace game
