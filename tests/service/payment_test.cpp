// A payment goes one road: one call credits the price of the waiter's food to the wallet, and
// the ledger, the counts and the save follow from it, each by the same price.
#include <gtest/gtest.h>

#include <string>

#include "agents/food_controller.h"
#include "core/save/scene_save.h"
#include "economy/game_data.h"
#include "economy/wallet_ledger.h"
#include "service/payment.h"
#include "service/service_counts.h"
#include "support/game_world.h"

namespace {

TEST(Payment, OneCallCreditsThePriceToWalletLedgerCountsAndSave) {
  struct Case {
    const char* tag;
    float price;
  };
  for (const Case& c : {Case{"Fry", 40.0f}, Case{"Sushi", 1600.0f}, Case{"Untagged", 0.0f}}) {
    SCOPED_TRACE(c.tag);
    test::World w;
    auto& wallet = w.scene().CreateObject("Wallet").AddComponent<game::GameData>();
    auto waiter = w.MakeAgent("Waiter", true, false, {0, 0, 0});
    engine::GameObject& plate =
        w.scene().CreateObject("Plate", &waiter.anim->gameObject().transform());
    plate.tag(c.tag);
    plate.AddComponent<game::FoodController>();
    plate.SetActive(false);
    waiter.ai->food = &plate;
    w.Run(1);
    const double before = wallet.totalMoney;
    const auto& ledger = w.scene().System<game::WalletLedger>();
    const double creditedBefore = ledger.moneyCredited;

    EXPECT_EQ(game::CreditPayment(*waiter.ai), c.price);
    EXPECT_EQ(wallet.totalMoney, before + c.price);
    EXPECT_EQ(ledger.moneyCredited - creditedBefore, c.price);
    const auto& counts = w.scene().System<game::ServiceCounts>();
    EXPECT_EQ(counts.paymentsCredited, c.price > 0.0f ? 1 : 0)
        << "a food that brings nothing is no payment";
    EXPECT_EQ(counts.moneyCredited, c.price);
    EXPECT_EQ(game::GameData::Money(engine::SaveOf(w.scene())), before + c.price);
  }
}

}  // namespace
