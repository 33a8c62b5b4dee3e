// The wallet's ledger: every credit and charge of money and gems in its scene, and what purchases
// said they paid. The wallet (GameData) records each change of a balance as it makes it; the
// station and table unlocks record their price and surcharge. Nothing in the game reads it: the
// invariant audit checks the balances and the purchases against it.
//
// One ledger per scene (scene.System<WalletLedger>()), made on first use with everything zero.
//
// A money credit first drops the fraction of the old balance (the balance turns whole); that
// fraction is kept apart, so that start + credited - charged - dropped is the balance exactly.
#pragma once

#include <cstdint>

#include "core/scene/scene.h"

namespace game {

class WalletLedger final : public engine::SceneSystem {
 public:
  static constexpr int kPhase = engine::FramePhase::Passive;
  explicit WalletLedger(engine::Scene&) {}
  void Step(float) override {}

  double moneyCredited = 0.0;
  double moneyCharged = 0.0;  // the sum of debits, as a positive amount
  double moneyDropped = 0.0;  // fractions dropped by credits
  double gemsCredited = 0.0;
  double gemsCharged = 0.0;
  double unlockPrices = 0.0;      // what unlocks said they cost
  double unlockSurcharges = 0.0;  // the tutorial's fee on top of them
  std::int64_t unlocks = 0;
};

}  // namespace game
