// Station and table unlocks: the first press opens the panel with the price, a press with the
// panel open and enough gems buys, the purchase survives a restart, and a purchase while the
// tutorial watches needs the price plus its surcharge, so no balance goes below zero.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/analytics_clients.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/game_object.h"
#include "core/scene/log.h"
#include "core/scene/scene.h"
#include "core/ui/ui.h"
#include "economy/ai_data.h"
#include "economy/buy_slot.h"
#include "economy/game_data.h"
#include "economy/purchase_watcher.h"
#include "economy/wallet_ledger.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The client is handed over to the game, so the ids go into a list owned by the fixture, where
// tests can still read them. That list must outlive the client.
class RecordingAnalytics final : public game::AnalyticsServiceClient {
 public:
  explicit RecordingAnalytics(std::vector<std::string>& events) : events_(events) {}
  void Initialize() override {}
  void ProgressionEvent(game::ProgressionStatus, const std::string&) override {}
  void DesignEvent(const std::string& id) override { events_.push_back(id); }

 private:
  std::vector<std::string>& events_;
};

// Stands in for the tutorial: a test switches watching on or off and reads how many purchases were
// reported.
class Watcher final : public game::PurchaseWatcher {
 public:
  bool Watching() const override { return watching; }
  void StationBought() override { ++bought; }
  bool watching = true;
  int bought = 0;
};

// A scene with a wallet, the price tables and two fry slots (and one of fixed price), over a
// store that outlives it: a restart is a new Restaurant over the same store. A watcher, if
// given, is the scene's purchase watcher.
class Restaurant {
 public:
  Restaurant(engine::SaveStore& store, float gems, game::PurchaseWatcher* watcher = nullptr)
      : scene_("slots", 5) {
    scene_.MakeCurrent();
    engine::UseSaveStore(scene_, store);
    if (watcher) scene_.System<game::PurchaseWatchers>().Register(*watcher);
    wallet = &scene_.CreateObject("Wallet").AddComponent<game::GameData>();
    data = &scene_.CreateObject("Balancing").AddComponent<game::AI_Data>();
    fry1 = &Slot("Fry Slot 1", "fry1", "Fry Station 2");
    fry2 = &Slot("Fry Slot 2", "fry2", "Fry Station 3");
    fixed = &Slot("Table Slot", "table5", "Table 5");
    fixed->cost = 25.0f;
    fixed->table = true;
    fry1->fry = fry2->fry = true;
    fry1->panels = {fry2->buyPanel, fixed->buyPanel};
    scene_.Start();
    data->fryCostData = {12.0f, 30.0f};
    Run(1);
    wallet->totalGem = gems;
  }
  game::BuySlot& Slot(const char* name, const char* key, const char* station) {
    auto& slot = scene_.CreateObject(name).AddComponent<game::BuySlot>();
    slot.key = key;
    slot.obje = &scene_.CreateObject(station);
    slot.obje.Get()->SetActive(false);
    slot.buyPanel = &scene_.CreateObject(std::string(name) + " Panel");
    slot.buyPanel.Get()->SetActive(false);
    slot.gemCostText =
        &scene_.CreateObject(std::string(name) + " Price").AddComponent<engine::Text>();
    return slot;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene_.Frame(kFrame);
  }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o.Get()->activeSelf(); }
  engine::Scene& scene() { return scene_; }

  // These point into the scene below and are valid only as long as this Restaurant lives.
  game::GameData* wallet;
  game::AI_Data* data;
  game::BuySlot* fry1;
  game::BuySlot* fry2;
  game::BuySlot* fixed;

 private:
  engine::Scene scene_;
};

class Unlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Clear();
    game::SetAnalyticsServiceClient(std::make_unique<RecordingAnalytics>(events));
  }
  void TearDown() override { game::SetAnalyticsServiceClient(nullptr); }
  engine::SaveStore store;
  std::vector<std::string> events;
};

TEST_F(Unlocks, TheFirstPressOpensThePanelWithThePriceAndTheSecondBuysAtExactlyEnough) {
  Restaurant r(store, 12.0f);
  r.fixed->buyPanel.Get()->SetActive(true);
  r.fry1->Sellected();
  EXPECT_TRUE(Restaurant::Shown(r.fry1->buyPanel));
  EXPECT_FALSE(Restaurant::Shown(r.fixed->buyPanel)) << "the other panels close";
  EXPECT_EQ(r.fry1->gemCostText.Get()->text, "12");
  EXPECT_TRUE(engine::Log::Contains("Fry0"));
  EXPECT_FALSE(Restaurant::Shown(r.fry1->obje)) << "the first press only opens the panel";
  EXPECT_EQ(r.wallet->totalGem, 12.0f);

  r.fry1->Sellected();
  EXPECT_TRUE(Restaurant::Shown(r.fry1->obje));
  EXPECT_FALSE(r.fry1->gameObject().activeSelf());
  EXPECT_EQ(r.wallet->totalGem, 0.0f);
  EXPECT_EQ(game::GameData::Fry_Count(store), 1);
  EXPECT_TRUE(store.GetBool("fry1GameSlot"));
  EXPECT_EQ(events, std::vector<std::string>{"Fry Station 2"});
  EXPECT_FALSE(Restaurant::Shown(r.fry1->buyPanel)) << "the purchase closes its panel";
  r.fry1->Sellected();
  EXPECT_EQ(r.wallet->totalGem, 0.0f) << "a press on a bought slot buys nothing again";
  EXPECT_EQ(game::GameData::Fry_Count(store), 1);
  EXPECT_EQ(events.size(), 1u);

  EXPECT_FALSE(Restaurant::Shown(r.fry1->buyPanel)) << "its panel closes with the purchase";

  // The panel's button still reaches the bought slot: it buys nothing twice.
  r.wallet->totalGem = 50.0f;
  r.fry1->buyPanel.Get()->SetActive(true);
  r.fry1->Sellected();
  r.fry1->Sellected();
  EXPECT_EQ(r.wallet->totalGem, 50.0f);
  EXPECT_EQ(game::GameData::Fry_Count(store), 1);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_FALSE(Restaurant::Shown(r.fry1->buyPanel));

  r.fry2->Sellected();
  EXPECT_EQ(r.fry2->gemCostText.Get()->text, "30")
      << "the next slot of the kind shows the next entry";
  EXPECT_TRUE(engine::Log::Contains("Fry1"));
}

// A press that still reaches a bought slot (its panel opened again, a stale binding) buys
// nothing and closes the panel.
TEST_F(Unlocks, APressOnABoughtSlotChargesNothingCountsNothingAndClosesItsPanel) {
  Restaurant r(store, 100.0f);
  r.fry1->Sellected();
  r.fry1->Sellected();
  ASSERT_EQ(game::GameData::Fry_Count(store), 1);
  r.fry1->buyPanel.Get()->SetActive(true);
  r.fry1->Sellected();
  EXPECT_EQ(r.wallet->totalGem, 88.0f);
  EXPECT_EQ(game::GameData::Fry_Count(store), 1);
  EXPECT_FALSE(Restaurant::Shown(r.fry1->buyPanel));
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(Unlocks, TooFewGemsKeepsThePanelOpenAndChargesNothing) {
  Restaurant r(store, 11.0f);
  r.fry1->Sellected();
  r.fry1->Sellected();
  EXPECT_TRUE(Restaurant::Shown(r.fry1->buyPanel));
  EXPECT_FALSE(Restaurant::Shown(r.fry1->obje));
  EXPECT_EQ(r.wallet->totalGem, 11.0f);
  EXPECT_EQ(game::GameData::Fry_Count(store), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(Unlocks, AFixedPriceHoldsWhateverTheCountsAndLogsNoKind) {
  game::GameData::Table_Count(store, 3);
  Restaurant r(store, 100.0f);
  engine::Log::Clear();
  r.fixed->Sellected();
  EXPECT_EQ(r.fixed->gemCostText.Get()->text, "25");
  EXPECT_FALSE(engine::Log::Contains("table"));
  r.fixed->Sellected();
  EXPECT_EQ(r.wallet->totalGem, 75.0f);
  EXPECT_EQ(game::GameData::Table_Count(store), 4);
}

TEST_F(Unlocks, ARestartAfterAPurchaseShowsTheStationAndHidesTheSlot) {
  {
    Restaurant r(store, 50.0f);
    r.fry1->Sellected();
    r.fry1->Sellected();
  }
  Restaurant again(store, 50.0f);
  EXPECT_TRUE(Restaurant::Shown(again.fry1->obje));
  EXPECT_FALSE(again.fry1->gameObject().activeSelf());
  EXPECT_FALSE(Restaurant::Shown(again.fry2->obje)) << "the other slot stays locked";
  EXPECT_TRUE(again.fry2->gameObject().activeSelf());
}

TEST_F(Unlocks, WhileTheTutorialWatchesAPurchaseNeedsThePriceAndTheSurcharge) {
  Watcher watcher;
  struct Case {
    float gems;
    bool buys;
    float left;
  };
  for (const Case& c :
       {Case{12.0f, false, 12.0f}, Case{21.0f, false, 21.0f}, Case{22.0f, true, 0.0f}}) {
    SCOPED_TRACE(c.gems);
    engine::SaveStore fresh;
    watcher.bought = 0;
    Restaurant r(fresh, c.gems, &watcher);
    r.fry1->feeText = r.fry1->gemCostText.Get();  // any label will do
    r.Run(1);
    EXPECT_EQ(r.fry1->feeText.Get()->text, "Includes a fee of 10 gems while the tutorial runs");
    r.fry1->Sellected();
    r.fry1->Sellected();
    EXPECT_EQ(Restaurant::Shown(r.fry1->obje), c.buys);
    EXPECT_EQ(r.wallet->totalGem, c.left) << "never below zero";
    EXPECT_EQ(watcher.bought, c.buys ? 1 : 0);
  }
  watcher.watching = false;  // the tutorial is over: the price alone
  watcher.bought = 0;
  Restaurant r(store, 12.0f, &watcher);
  r.fry1->Sellected();
  r.fry1->Sellected();
  EXPECT_TRUE(Restaurant::Shown(r.fry1->obje));
  EXPECT_EQ(r.wallet->totalGem, 0.0f);
  EXPECT_EQ(watcher.bought, 0);
}

// The price tags say what a purchase takes: with the tutorial's fee while it watches, the price
// alone once it is over; the panel's price likewise when it opens.
TEST_F(Unlocks, PriceTagsShowTheWholeChargeWithTheTutorialsFee) {
  Watcher watcher;
  for (const bool watching : {true, false}) {
    SCOPED_TRACE(watching);
    watcher.watching = watching;
    engine::SaveStore fresh;
    Restaurant r(fresh, 0.0f, &watcher);
    engine::Text& tag = *r.fry1->gemCostText.Get();
    r.fry1->priceTag = &tag;
    r.Run(1);
    EXPECT_EQ(tag.text, watching ? "22" : "12");
    r.fry1->priceTag = nullptr;
    r.fry1->Sellected();  // too few gems: the panel opens with the price
    EXPECT_EQ(tag.text, watching ? "22" : "12");
  }
}

// Two restaurants alive at once: each scene has its own purchase watcher, ledger and save, so
// the tutorial of one never charges its fee in the other, nor does one wallet book or save in
// the other.
TEST_F(Unlocks, EachSceneHasItsOwnWatcherAndLedger) {
  Watcher watcher;
  engine::SaveStore otherStore;
  Restaurant watched(store, 30.0f, &watcher);
  Restaurant plain(otherStore, 30.0f);
  EXPECT_EQ(watched.fry1->Surcharge(), game::PurchaseWatcher::kWatchedSurcharge);
  EXPECT_EQ(plain.fry1->Surcharge(), 0.0f);
  watched.wallet->SetGem(-5.0f);
  plain.wallet->SetGem(3.0f);
  const auto& watchedLedger = watched.scene().System<game::WalletLedger>();
  const auto& plainLedger = plain.scene().System<game::WalletLedger>();
  EXPECT_EQ(watchedLedger.gemsCharged, 5.0);
  EXPECT_EQ(watchedLedger.gemsCredited, 0.0);
  EXPECT_EQ(plainLedger.gemsCredited, 3.0);
  EXPECT_EQ(plainLedger.gemsCharged, 0.0);
  EXPECT_EQ(store.GetFloat("Gem"), 25.0f);
  EXPECT_EQ(otherStore.GetFloat("Gem"), 33.0f);
}

}  // namespace
