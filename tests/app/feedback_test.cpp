// The window's feedback, without a window: cues and floating texts from what the hooks report,
// and on the demo restaurant a "+N" of the exact amount within a second of every payment.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/game_presentation_hooks.h"
#include "app/window/feedback.h"
#include "app/window/presentation_hooks.h"
#include "core/content/scene_loader.h"
#include "core/save/save_store.h"
#include "core/save/scene_save.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "economy/game_data.h"
#include "game_components.h"
#include "game_summary.h"

namespace {

using app::window::Cue;
using app::window::Feedback;
// At this step 60 frames make one second and 120 frames make two, and the frame counts in the
// tests below are chosen by that.
constexpr float kStep = 1.0f / 60.0f;

// The match is on the whole text, so "+4" does not find "+40", and an empty list gives false.
bool HasText(const Feedback& feedback, const std::string& text) {
  const auto& texts = feedback.texts();
  return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
}

// The hooks capture the locals by reference, so changing wallet or held is enough to change what
// the next Update sees. A cue comes from the difference between two updates, which is why one
// Update must run before the table.
TEST(Feedback, CuesAndTextsFollowWhatTheHooksReport) {
  engine::Scene scene("Feedback");
  app::WalletView wallet{100.0f, 5.0f, nullptr};
  int held = 0;
  app::PresentationHooks hooks;
  hooks.wallet = [&](const engine::Scene&) { return std::optional(wallet); };
  hooks.paymentPoint = [](const engine::Scene&) { return std::optional(glm::vec3(5, 0, -9)); };
  hooks.staffHeld = [&](const engine::Scene&) { return held; };
  Feedback feedback;
  EXPECT_TRUE(feedback.Update(scene, hooks, kStep).empty())
      << "the first frame only takes the balances";

  // The numbers are whole states, not changes: each row is compared with the row before it, so the
  // rows cannot be reordered or dropped on their own.
  struct Case {
    const char* what;
    float money, gems;
    int held;
    std::vector<Cue> cues;
  };
  // Money goes from 100 to 140.4 for the credit, then down by 100 for the purchase. In the last
  // row it falls by 0.4, from 40.4 to 40.0, which must not sound like a purchase.
  const Case cases[] = {
      {"a credit", 140.4f, 5, 0, {Cue::Coin}},     {"a purchase", 40.4f, 5, 0, {Cue::Purchase}},
      {"a gem", 40.4f, 6, 0, {Cue::Gem}},          {"a pick-up", 40.4f, 6, 1, {Cue::PickUp}},
      {"a put-down", 40.4f, 6, 0, {Cue::PutDown}}, {"a fraction dropped", 40.0f, 6, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wallet.money = c.money;
    wallet.gems = c.gems;
    held = c.held;
    EXPECT_EQ(feedback.Update(scene, hooks, kStep), c.cues);
  }
  // The credit was 40.4 and its text shows the whole part. Five more updates have passed since,
  // about 0.08 s, so the text and all its coins must still be there.
  EXPECT_TRUE(HasText(feedback, "+40"));
  EXPECT_EQ(feedback.coins().size(), static_cast<std::size_t>(Feedback::kCoinsPerPayment));
  // The text and the coins go; the label pops when the first coin arrives.
  bool popped = false;
  for (int i = 0; i < 120; ++i) {
    feedback.Update(scene, hooks, kStep);
    // The pop is over before the loop ends, so it has to be remembered as it happens.
    popped = popped || feedback.labelScale() > 1.05f;
  }
  EXPECT_TRUE(popped);
  EXPECT_TRUE(feedback.texts().empty());
  EXPECT_TRUE(feedback.coins().empty());
  // The comparison is exact: the scale must settle on 1, not merely come close to it.
  EXPECT_EQ(feedback.labelScale(), 1.0f);
}

TEST(Feedback, MergesUnlocksGoalsAndStaffPutToWorkHaveTheirCuesAndMarks) {
  engine::Scene scene("Feedback");
  int merges = 2, goals = 0;
  std::vector<app::WorldThing> unlocked{{1, {0, 0, 5}, 0}}, staff{{7, {1, 0, 1}, 1}};
  app::PresentationHooks hooks;
  hooks.merges = [&](const engine::Scene&) { return merges; };
  hooks.goalsReached = [&](const engine::Scene&) { return goals; };
  // The hook replaces the whole list, so Feedback has to tell by itself which things are new since
  // the last update.
  hooks.unlocked = [&](const engine::Scene&, std::vector<app::WorldThing>& out) { out = unlocked; };
  hooks.staff = [&](const engine::Scene&, std::vector<app::WorldThing>& out) { out = staff; };
  Feedback feedback;
  EXPECT_TRUE(feedback.Update(scene, hooks, kStep).empty())
      << "a loaded game's unlocks and staff are no news";
  EXPECT_TRUE(feedback.texts().empty());

  merges = 3;
  EXPECT_EQ(feedback.Update(scene, hooks, kStep), std::vector<Cue>{Cue::Merge});
  unlocked.push_back({2, {4, 0, 6}, 0});
  goals = 1;
  // The unlock and the goal fall in one frame and both cues come out, in this order. The outer
  // parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(feedback.Update(scene, hooks, kStep), (std::vector<Cue>{Cue::Gem, Cue::Purchase}));
  // One burst for the new thing; the one unlocked from the start gets none.
  EXPECT_EQ(feedback.bursts().size(), 1u);
  EXPECT_TRUE(HasText(feedback, "Unlocked!"));
  EXPECT_GE(feedback.goalAge(), 0.0f);
  staff.push_back({8, {2, 0, 2}, 3});  // a merged chef put to work
  staff.push_back({9, {3, 0, 2}, 1});
  feedback.Update(scene, hooks, kStep);
  EXPECT_TRUE(HasText(feedback, "Level 3"));
  EXPECT_FALSE(HasText(feedback, "Level 1"));
  for (int i = 0; i < 120; ++i) feedback.Update(scene, hooks, kStep);
  EXPECT_TRUE(feedback.bursts().empty());
  // A negative age means that no goal is being shown.
  EXPECT_LT(feedback.goalAge(), 0.0f);
}

TEST(Feedback, EveryPaymentOfTheDemoShowsItsAmountWithinASecondAndGemsShowPlusOne) {
  engine::SaveStore store;
  game::RegisterGameComponents();
  app::InstallGamePresentationHooks();
  auto demo = std::make_unique<engine::Scene>("Demo", 7);
  // The scene is given its store before its file is loaded, and Reset at the end runs while the
  // store still exists.
  engine::UseSaveStore(*demo, store);
  demo->MakeCurrent();
  const std::filesystem::path content = CONTENT_DIR;
  engine::LoadSceneFile(*demo, content / "scenes" / "restaurant_demo.json", content);
  game::BeginSummary();
  // The move leaves demo empty, so the rest of the test goes through the reference that Run
  // returns.
  engine::Scene& scene = engine::SceneManager::Run(std::move(demo));

  Feedback feedback;
  int payments = 0, shown = 0, gemTexts = 0;
  float before = -1.0f;
  std::optional<std::pair<std::string, int>> waiting;  // the text due, and frames left
  // At most 7200 frames, two minutes of game time, and fewer once the fourth payment is seen. The
  // loop ends with that payment's frame, so its text must be up in the same frame.
  for (int frame = 0; frame < 120 * 60 && payments < 4; ++frame) {
    engine::SceneManager::Frame(kStep);
    const std::size_t textsBefore = feedback.texts().size();
    feedback.Update(scene, app::Presentation(), kStep);
    if (feedback.texts().size() > textsBefore && feedback.texts().back().text == "+1") ++gemTexts;
    const float money = game::GameData::instance->totalMoney;
    // The -1 marks that no balance has been read yet, so the opening money is no payment. A rise
    // from 10 to 25 counts, one from 10 to 10.4 does not.
    if (before >= 0.0f && money > before + 0.5f) {
      ++payments;
      waiting = {app::window::CreditText(money - before), 60};
    }
    before = money;
    if (waiting && HasText(feedback, waiting->first)) {
      ++shown;
      waiting.reset();
    } else if (waiting && --waiting->second == 0) {
      // The payment's own frame takes the first of the 60 counts, so the text has until the 59th
      // frame after it.
      ADD_FAILURE() << "no " << waiting->first << " within a second of the payment";
      waiting.reset();
    }
  }
  EXPECT_GE(payments, 1);
  EXPECT_EQ(shown, payments);
  EXPECT_GE(gemTexts, 1) << "a payment's gem starts its flight with a +1";
  engine::SceneManager::Reset();
  // The hooks outlive this test, so they are emptied for the tests that run after it in the same
  // process.
  app::Presentation() = {};
}

}  // namespace
