/*
 * Runs a wallet component through the frames of a small scene and checks that its balance, its two
 * labels and the save store agree. Game builds the scene over a store the test owns. The wallet
 * loads in its first frame, so most tests fill the store, build a Game, run one frame and then
 * call SetMoney or SetGem. Balance and store change inside the call; the money label counts up to
 * a credit over later frames, while the gem label changes at once. The WalletLabels tests call the
 * label functions directly, with no scene.
 */
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/scene.h"
#include "core/ui/ui.h"
#include "economy/game_data.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A scene with a wallet and its two labels, over a store that outlives it (a restart is a new
// Game over the same store).
class Game {
 public:
  // The store is attached and both labels are assigned before Start, so the wallet has them when
  // its first frame loads and shows the amounts. Start alone loads nothing.
  explicit Game(engine::SaveStore& store) : scene_("wallet", 3) {
    scene_.MakeCurrent();
    engine::UseSaveStore(scene_, store);
    engine::GameObject& canvas = scene_.CreateObject("Canvas");
    money = &scene_.CreateObject("MoneyText", &canvas.transform()).AddComponent<engine::Text>();
    gem = &scene_.CreateObject("GemText", &canvas.transform()).AddComponent<engine::Text>();
    wallet = &scene_.CreateObject("GameData").AddComponent<game::GameData>();
    wallet->moneyText = money;
    wallet->gemText = gem;
    scene_.Start();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene_.Frame(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame. 0.5 s divided by a float 1/60 can come out just under
  // 30, and the bare cast would then run 29 frames.
  void RunSeconds(float s) { Run(static_cast<int>(s / kFrame + 0.5f)); }

  engine::Text* money;
  engine::Text* gem;
  game::GameData* wallet;

 private:
  engine::Scene scene_;
};

class Wallet : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so each starts with an empty store. As a
  // fixture member it also outlives the Game objects local to the test body.
  engine::SaveStore store;
};

TEST_F(Wallet, FirstStartShowsAndStoresTheDefaults) {
  Game g(store);
  EXPECT_FALSE(store.HasKey("Gem")) << "nothing is loaded before the first frame";
  g.Run(1);
  EXPECT_EQ(g.gem->text, "20");
  EXPECT_EQ(store.GetFloat("Gem"), 20.0f);
  EXPECT_EQ(g.money->text, "58");
  EXPECT_EQ(store.GetFloat("Money"), 58.0f);
  EXPECT_EQ(game::GameData::instance.Get(), g.wallet);
}

TEST_F(Wallet, StartDropsTheFractionOfTheStoredMoney) {
  store.SetFloat("Money", 57.9f);
  Game g(store);
  g.Run(1);
  EXPECT_EQ(g.money->text, "57");
  EXPECT_EQ(g.wallet->totalMoney, 57.0f);
  EXPECT_EQ(store.GetFloat("Money"), 57.0f);
}

TEST_F(Wallet, CreditIsExactAtOnceAndTheLabelCountsUpInWholeNumbers) {
  store.SetFloat("Money", 100.6f);
  Game g(store);
  g.Run(1);
  // Set by hand because the first frame already cut the stored 100.6 to 100. The credit must then
  // give 140, not 140.6.
  g.wallet->totalMoney = 100.6f;  // a fraction, as a loaded balance may have
  g.wallet->SetMoney(40.0f);
  EXPECT_EQ(g.wallet->totalMoney, 140.0f);
  EXPECT_EQ(store.GetFloat("Money"), 140.0f);

  std::vector<int> shown;
  for (int i = 0; i < 90; ++i) {
    g.Run(1);
    shown.push_back(std::stoi(g.money->text));
    EXPECT_EQ(g.money->text.find('.'), std::string::npos);
    EXPECT_EQ(g.wallet->totalMoney, 140.0f);
  }
  EXPECT_GE(shown.front(), 100);
  EXPECT_LT(shown[30], 140) << "still counting after half a second";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  // The quotient may truncate to 74 or 75; adding 1 puts the index at 75 or 76, at least 76 frames
  // in and so past 1.25 s.
  EXPECT_EQ(shown[int(1.25f / kFrame) + 1], 140) << "done after 1.25 s";
  EXPECT_EQ(shown.back(), 140);
}

TEST_F(Wallet, ZeroCreditOnlyDropsTheFraction) {
  Game g(store);
  g.Run(1);
  g.wallet->totalMoney = 12.75f;
  g.wallet->SetMoney(0.0f);
  EXPECT_EQ(g.wallet->totalMoney, 12.0f);
  g.Run(1);
  EXPECT_EQ(g.money->text, "12");
}

TEST_F(Wallet, DebitShowsAtTheNextFrameEvenDuringACount) {
  store.SetFloat("Money", 100.0f);
  Game g(store);
  g.Run(1);
  g.wallet->SetMoney(-30.0f);
  EXPECT_EQ(g.wallet->totalMoney, 70.0f);
  EXPECT_EQ(g.money->text, "100") << "the label follows at the next frame";
  g.Run(1);
  EXPECT_EQ(g.money->text, "70");

  g.wallet->SetMoney(40.0f);  // counts 70 -> 110
  g.RunSeconds(0.5f);
  const int midway = std::stoi(g.money->text);
  // The count was heading for 110; the debit moves its end to 80 and takes 30 off the label in the
  // next frame. The check asks for only 29 because counting goes on and can add a little in that
  // same frame.
  g.wallet->SetMoney(-30.0f);
  EXPECT_EQ(g.wallet->totalMoney, 80.0f) << "the debit is not lost to the count";
  EXPECT_EQ(store.GetFloat("Money"), 80.0f);
  g.Run(1);
  EXPECT_LE(std::stoi(g.money->text), midway - 29);
  g.RunSeconds(1.0f);
  EXPECT_EQ(g.wallet->totalMoney, 80.0f);
  EXPECT_EQ(g.money->text, "80");
}

TEST_F(Wallet, OverlappingCreditsBothCount) {
  store.SetFloat("Money", 100.0f);
  Game g(store);
  g.Run(1);
  g.wallet->SetMoney(40.0f);
  g.RunSeconds(0.3f);
  g.wallet->SetMoney(1600.0f);
  EXPECT_EQ(g.wallet->totalMoney, 1740.0f);
  g.RunSeconds(1.5f);
  // shownMoney is compared because the label is too coarse: 1.7K would also stand for 1799. Both
  // credits must arrive, 100 + 40 + 1600 = 1740.
  EXPECT_EQ(g.wallet->shownMoney(), 1740.0);
  EXPECT_EQ(g.money->text, "1.7K");
  EXPECT_EQ(store.GetFloat("Money"), 1740.0f);
}

TEST_F(Wallet, RestartDuringACountKeepsTheWholeCredit) {
  store.SetFloat("Money", 100.0f);
  {
    Game g(store);
    g.Run(1);
    g.wallet->SetMoney(400.0f);
    g.RunSeconds(0.5f);
  }  // the game ends in the middle of the count
  EXPECT_EQ(store.GetFloat("Money"), 500.0f);
  Game again(store);
  again.Run(1);
  EXPECT_EQ(again.money->text, "500");
}

TEST_F(Wallet, GemsChangeAtOnceAndMayGoBelowZero) {
  store.SetFloat("Gem", 15.0f);
  Game g(store);
  g.Run(1);
  g.wallet->SetGem(-10.0f);
  EXPECT_EQ(g.gem->text, "5");
  EXPECT_EQ(store.GetFloat("Gem"), 5.0f);
  g.wallet->SetGem(-10.0f);
  EXPECT_EQ(g.gem->text, "-5");
  EXPECT_EQ(store.GetFloat("Gem"), -5.0f);
  g.wallet->SetGem(1.5f);
  EXPECT_EQ(g.gem->text, "-3.5");
}

TEST_F(Wallet, ScenesControlsAddMoneyAndGems) {
  Game g(store);
  g.Run(1);
  g.wallet->AddMoney();
  g.wallet->AddGem();
  EXPECT_EQ(g.wallet->totalMoney, 100058.0f);
  EXPECT_EQ(g.gem->text, "120");
  g.RunSeconds(1.5f);
  EXPECT_EQ(g.wallet->shownMoney(), 100058.0);
  EXPECT_EQ(g.money->text, "100K");
}

TEST_F(Wallet, CountersUseTheirExactKeys) {
  struct Counter {
    int (*get)(const engine::SaveStore&);
    void (*set)(engine::SaveStore&, int);
    const char* key;
  };
  const Counter counters[] = {
      {game::GameData::TotalChef, game::GameData::TotalChef, "TatalChef"},
      {game::GameData::TotalWaiter, game::GameData::TotalWaiter, "TotalWaiter"},
      {game::GameData::Fry_Count, game::GameData::Fry_Count, "FryyCount"},
      {game::GameData::Burger_Count, game::GameData::Burger_Count, "BurgerrCount"},
      {game::GameData::Pizza_Count, game::GameData::Pizza_Count, "PizzaaCount"},
      {game::GameData::Sushi_Count, game::GameData::Sushi_Count, "SushiiCount"},
      {game::GameData::Table_Count, game::GameData::Table_Count, "TableeCount"},
  };
  for (const Counter& c : counters) {
    EXPECT_EQ(c.get(store), 0) << c.key;
    c.set(store, 3);
    EXPECT_EQ(c.get(store), 3) << c.key;
    // Reading back through the accessor would pass with any key, so the raw key is read too.
    // Stored counts are found by this exact spelling.
    EXPECT_EQ(store.GetInt(c.key), 3) << c.key;
  }
  store.SetFloat("Money", 7.5f);
  EXPECT_EQ(game::GameData::Money(store), 7.5f);
  EXPECT_EQ(game::GameData::Gem(store), 20.0f);
}

TEST(WalletLabels, MoneyTruncatesTowardZeroAndGemsUseTheShortFloatForm) {
  EXPECT_EQ(game::MoneyLabel(57.9f), "57");
  EXPECT_EQ(game::MoneyLabel(-3.7f), "-3");
  EXPECT_EQ(game::MoneyLabel(-0.5f), "0");
  EXPECT_EQ(game::GemLabel(20.0f), "20");
  EXPECT_EQ(game::GemLabel(0.25f), "0.25");
  EXPECT_EQ(game::GemLabel(1.5f), "1.5");
  EXPECT_EQ(game::GemLabel(-5.0f), "-5");
}

// From a thousand on, amounts read as a phone game's: one decimal at most, truncated (a label
// never shows more than there is), a letter for the thousands, and no 32-bit wrap at any size.
TEST(WalletLabels, LargeAmountsShowInTheShortFormTruncatedToOneDecimal) {
  struct Case {
    double amount;
    const char* label;
  };
  // Truncation shows at the edges: 999999 stays 999K instead of becoming 1M. The decimal goes when
  // it is 0 or when three digits stand before the letter. T is the last letter, so 4.5e15 reads
  // 4500T.
  for (const Case& c :
       {Case{999.9, "999"}, Case{1000, "1K"}, Case{1250, "1.2K"}, Case{1299.99, "1.2K"},
        Case{34567, "34.5K"}, Case{100000, "100K"}, Case{123456, "123K"}, Case{999999, "999K"},
        Case{1000000, "1M"}, Case{1234567, "1.2M"}, Case{3.45e9, "3.4B"}, Case{3e9, "3B"},
        Case{1.2e12, "1.2T"}, Case{4.5e15, "4500T"}, Case{-2500, "-2.5K"}}) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(game::MoneyLabel(c.amount), c.label);
  }
  EXPECT_EQ(game::GemLabel(100000.0f), "100K");
  EXPECT_EQ(game::GemLabel(21500.0f), "21.5K");
  EXPECT_EQ(game::GemLabel(3e9f), "3B");
}

TEST_F(Wallet, APurchaseDuringACountNeverShowsBelowZeroOrAboveTheBalance) {
  store.SetFloat("Money", 0.0f);
  Game g(store);
  g.wallet->SetMoney(33.0f);  // counts 0 -> 33
  g.RunSeconds(0.2f);
  // Taking 23 straight off a label that has counted only to, say, 5 would show -18, so the label
  // has to stay between 0 and the new balance of 10.
  g.wallet->SetMoney(-23.0f);  // balance 10 while most of the 33 is still to count
  for (int frame = 0; frame < 90; ++frame) {
    g.Run(1);
    const int shown = std::stoi(g.money->text);
    ASSERT_GE(shown, 0) << "frame " << frame;
    ASSERT_LE(shown, 10) << "frame " << frame;
  }
  EXPECT_EQ(g.money->text, "10");
}

}  // namespace

namespace {

// Issue 16, item 7: past 2^31 the balance never wraps, and above 2^24 every credit adds exactly.
TEST_F(Wallet, LargeBalancesNeverWrapAndEveryCreditAddsExactly) {
  struct Case {
    double start;
    float credit;
    int credits;
  };
  // 2147482000 + 1600 is 48 short of 2^31, but the nearest float is 2^31 itself, one more than a
  // 32-bit int can hold.
  const Case cases[] = {
      {2147482000.0, 1600.0f, 1},  // wrapped to -2,147,478,528 through a 32-bit cast
      {1e9, 100.0f, 598},          // 600 s of payments: a float balance grew by 60,992, not 59,800
      {4.0e15, 37.0f, 1000},       // far beyond what a player reaches
  };
  for (const Case& c : cases) {
    store.SetDouble("Money", c.start);
    Game g(store);
    g.Run(1);
    for (int n = 0; n < c.credits; ++n) g.wallet->SetMoney(c.credit);
    // Whole numbers up to 2^53, about 9.0e15, are exact in a double. The largest sum here is
    // 4.0e15 + 37000, so the results can be compared for equality.
    const double expected = c.start + static_cast<double>(c.credit) * c.credits;
    EXPECT_EQ(g.wallet->totalMoney, expected) << c.start;
    EXPECT_EQ(store.GetDouble("Money"), expected) << c.start;
    EXPECT_EQ(game::GameData::Money(store), expected) << c.start;
    g.RunSeconds(2.0f);
    EXPECT_EQ(g.money->text, game::MoneyLabel(expected));
    EXPECT_EQ(g.money->text.front() == '-', false) << g.money->text;
  }
}

TEST(SaveOfTheBalance, ADoubleBalanceSurvivesTheFileExactly) {
  const auto folder =
      std::filesystem::path(::testing::TempDir()) / ("wallet-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  // The half shows up a pass through a float or an integer, which would lose it; a double holds
  // 2147483600.5 exactly.
  const double balance = 2147482000.0 + 1600.0 + 0.5;
  {
    // The inner scope destroys the first store, so the second reads the balance from the file and
    // not from memory.
    engine::SaveStore store(folder / "save.db");
    store.SetDouble("Money", balance);
  }
  engine::SaveStore store(folder / "save.db");
  EXPECT_EQ(store.GetDouble("Money"), balance);
  std::filesystem::remove_all(folder);
}

}  // namespace
