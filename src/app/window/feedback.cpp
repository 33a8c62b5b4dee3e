/*
 * Turns differences between two successive looks at a scene into sound cues and short-lived
 * effects, and those effects into UI items. Update ages what is already showing before it polls
 * the hooks, so a new effect keeps its starting age until the next call. The values seen last time
 * are kept in members and replaced once compared; a different scene clears them. Decorate changes
 * none of this state: it works out position, size and opacity from each effect's age.
 */
#include "app/window/feedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/input/device.h"
#include "core/scene/camera.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/ui/amount_text.h"
#include "core/ui/ui.h"

namespace app::window {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kCoinStagger = 0.07f;  // seconds between the coins of one payment
constexpr float kTextHeight = 2.2f;    // world units above the point where it starts
constexpr float kTextRise = 1.0f;      // world units over its life
const glm::vec4 kGold{1.0f, 0.84f, 0.2f, 1.0f};
const glm::vec4 kGemBlue{0.55f, 0.95f, 1.0f, 1.0f};
const glm::vec4 kOutline{0.1f, 0.08f, 0.05f, 1.0f};

// Advances each entry and drops those that have reached their life, so the ages left in the list
// stay below it and age / life stays under 1 in Decorate.
template <typename T>
void Age(std::vector<T>& list, float dt, float life) {
  for (T& entry : list) entry.age += dt;
  std::erase_if(list, [life](const T& entry) { return entry.age >= life; });
}

// The screen point (pixels, y down) of a world point; nullopt behind the camera.
std::optional<glm::vec2> OnScreen(const engine::Camera& camera, glm::vec3 world, glm::vec2 screen) {
  // The camera's screen points have y up while UI items have y down, hence the flip. A depth of
  // zero or less would project to a meaningless point.
  const glm::vec3 p = camera.WorldToScreenPoint(world);
  if (p.z <= 0.0f) return std::nullopt;
  return glm::vec2(p.x, screen.y - p.y);
}

// The box is six text sizes wide and 1.2 high around the centre: size 50 gives 300 by 60 pixels.
UiItem TextItem(const std::string& text, glm::vec2 centre, float size, glm::vec4 color) {
  UiItem item;
  item.kind = UiItem::Kind::Text;
  item.text = text;
  item.pixelSize = size;
  item.color = color;
  item.min = centre - glm::vec2(size * 3.0f, size * 0.6f);
  item.max = centre + glm::vec2(size * 3.0f, size * 0.6f);
  return item;
}

}  // namespace

std::string CreditText(float amount) {
  // Rounding comes before the choice of form, so 999.6 becomes 1000 and takes the short form
  // rather than showing four digits.
  const long rounded = std::lround(amount);
  return "+" + (std::labs(rounded) < 1000 ? std::to_string(rounded)
                                          : engine::ShortAmount(static_cast<double>(rounded)));
}

// The empty optionals mean "not seen yet", which makes the next frame record a baseline instead of
// reporting news. A new member that remembers the scene must be cleared here too.
void Feedback::Reset() {
  scene_ = nullptr;
  last_.reset();
  moneyLabel_ = nullptr;
  gems_.clear();
  held_ = 0;
  texts_.clear();
  coins_.clear();
  pop_ = -1.0f;
  merges_.reset();
  goals_.reset();
  unlocked_.reset();
  staff_.reset();
  bursts_.clear();
  goal_ = -1.0f;
}

static std::set<std::uint64_t> Ids(const std::vector<WorldThing>& things) {
  std::set<std::uint64_t> ids;
  for (const WorldThing& thing : things) ids.insert(thing.id);
  return ids;
}

// Each hook is optional, and one that is not set leaves its remembered value alone. Counts give a
// cue only when they rise, one cue however large the rise; a fall is just recorded.
void Feedback::ProgressCues(const engine::Scene& scene, const PresentationHooks& hooks,
                            std::vector<Cue>& cues) {
  if (hooks.merges) {
    const int merges = hooks.merges(scene);
    if (merges_ && merges > *merges_) cues.push_back(Cue::Merge);
    merges_ = merges;
  }
  if (hooks.goalsReached) {
    const int goals = hooks.goalsReached(scene);
    if (goals_ && goals > *goals_) {
      cues.push_back(Cue::Gem);
      goal_ = 0.0f;
    }
    goals_ = goals;
  }
  std::vector<WorldThing> things;
  if (hooks.unlocked) {
    hooks.unlocked(scene, things);
    for (const WorldThing& thing : things)
      if (unlocked_ && !unlocked_->contains(thing.id)) {
        bursts_.push_back({thing.position, 0.0f});
        texts_.push_back(
            {thing.position + glm::vec3(0.0f, kTextHeight, 0.0f), "Unlocked!", kGold, 0.0f});
        cues.push_back(Cue::Purchase);
      }
    // The set is replaced, not added to, so an id that disappears and later returns counts as new
    // again.
    unlocked_ = Ids(things);
  }
  if (hooks.staff) {
    // The list is shared with the unlock step; without clearing it, unlocked things could be taken
    // for staff.
    things.clear();
    hooks.staff(scene, things);
    // A staff member put to work above the first level shows its level on its body a moment.
    for (const WorldThing& thing : things)
      if (staff_ && !staff_->contains(thing.id) && thing.level > 1)
        texts_.push_back({thing.position + glm::vec3(0.0f, kTextHeight, 0.0f),
                          "Level " + std::to_string(thing.level), kGold, 0.0f});
    staff_ = Ids(things);
  }
}

// Half a sine wave: 1 at the start, 1.25 after 0.125 s, and back to 1 at 0.25 s. Beyond that pop_
// keeps growing, and the range test holds the scale at 1.
float Feedback::labelScale() const {
  if (pop_ < 0.0f || pop_ >= kPopSeconds) return 1.0f;
  return 1.0f + 0.25f * std::sin(kPi * pop_ / kPopSeconds);
}

// Without a payment point there is no text and there are no coins; the caller still adds its sound
// cue. The five coins start at ages 0, -0.07, -0.14, -0.21 and -0.28, so the last one lands 0.88 s
// after the credit.
void Feedback::Credit(float amount, std::optional<glm::vec3> at) {
  if (!at) return;
  texts_.push_back({*at + glm::vec3(0.0f, kTextHeight, 0.0f), CreditText(amount), kGold, 0.0f});
  for (int i = 0; i < kCoinsPerPayment; ++i)
    coins_.push_back({*at + glm::vec3(0.0f, 1.2f, 0.0f), -kCoinStagger * static_cast<float>(i)});
}

std::vector<Cue> Feedback::Update(const engine::Scene& scene, const PresentationHooks& hooks,
                                  float dt) {
  // Scenes are told apart by address. The reset must come before any comparison, or the old
  // scene's balance would be set against the new one's.
  if (&scene != scene_) {
    Reset();
    scene_ = &scene;
  }
  std::vector<Cue> cues;
  Age(texts_, dt, kTextSeconds);
  // Taken before the coins age and before Credit adds new ones, so a smaller size below can only
  // mean that coins have landed.
  const std::size_t coinsBefore = coins_.size();
  Age(bursts_, dt, kBurstSeconds);
  // Going back to -1 at the end of its life is what hides the goal text.
  if (goal_ >= 0.0f) goal_ = goal_ + dt < kGoalSeconds ? goal_ + dt : -1.0f;
  for (FlyingCoin& coin : coins_) coin.age += dt;
  std::erase_if(coins_, [](const FlyingCoin& c) { return c.age >= kCoinSeconds; });
  // Coins of one payment land 0.07 s apart, less than the 0.25 s pop, so each landing frame starts
  // the pop again.
  if (coins_.size() < coinsBefore)
    pop_ = 0.0f;  // a coin reached the counter
  else if (pop_ >= 0.0f)
    pop_ += dt;

  if (hooks.wallet) {
    const std::optional<WalletView> now = hooks.wallet(scene);
    if (now && last_) {
      // Only the net change since the last frame is visible: earning 50 and spending 20 in one
      // frame shows as +30. From 0.5 up the rounded text is at least "+1".
      const float earned = static_cast<float>(now->money - last_->money);
      // A credit drops the balance's fraction first: amounts under a coin are not worth a cue.
      if (earned >= 0.5f) {
        Credit(earned, hooks.paymentPoint ? hooks.paymentPoint(scene) : std::nullopt);
        cues.push_back(Cue::Coin);
      } else if (earned <= -0.5f) {
        cues.push_back(Cue::Purchase);
      }
      if (now->gems > last_->gems + 0.5f) cues.push_back(Cue::Gem);
    }
    // Stored even when empty, so after a gap without a wallet the next balance is a new baseline
    // and not a credit.
    last_ = now;
    moneyLabel_ = now ? now->moneyLabel : nullptr;
  }

  if (hooks.flyingGems) {
    std::vector<FlyingGem> gems;
    hooks.flyingGems(scene, gems);
    std::set<std::uint64_t> seen;
    for (const FlyingGem& gem : gems) {
      seen.insert(gem.id);
      if (!gems_.contains(gem.id))
        texts_.push_back(
            {gem.position + glm::vec3(0.0f, kTextHeight * 0.6f, 0.0f), "+1", kGemBlue, 0.0f});
    }
    // Only gems in flight now are remembered; this keeps a gem from getting its "+1" again on each
    // frame of its flight.
    gems_ = std::move(seen);
  }

  if (hooks.staffHeld) {
    const int held = hooks.staffHeld(scene);
    if (held > held_) cues.push_back(Cue::PickUp);
    if (held < held_) cues.push_back(Cue::PutDown);
    held_ = held;
  }
  ProgressCues(scene, hooks, cues);
  ButtonCues(scene, cues);
  return cues;
}

// Gives at most one cue a frame, however many presses or buttons match. The search for buttons
// runs only when there was a press.
void Feedback::ButtonCues(const engine::Scene& scene, std::vector<Cue>& cues) const {
  const auto& inputs = scene.device().pointerInputs();
  if (std::none_of(inputs.begin(), inputs.end(), [](const engine::PointerInput& p) {
        return p.kind == engine::PointerInput::Kind::Press;
      }))
    return;
  for (const engine::Button* button : scene.FindObjectsOfType<engine::Button>()) {
    if (!button->interactable || !button->isActiveAndEnabled()) continue;
    const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) continue;
    for (const engine::PointerInput& p : inputs)
      if (p.kind == engine::PointerInput::Kind::Press && rect->Contains(p.position)) {
        cues.push_back(Cue::Button);
        return;
      }
  }
}

void Feedback::Decorate(const engine::Camera* camera, glm::vec2 screen,
                        std::vector<UiItem>& items) const {
  // Sizes are given for a 1080 by 1920 screen and scaled by the tighter side: 540 by 1920 gives
  // 0.5.
  const float scale = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
  // Fallback target for the coins when no item shows the coin sprite. The search runs before this
  // method adds its own coin items, so a flying coin from this call cannot become the target.
  glm::vec2 counter{60.0f * scale, 60.0f * scale};
  float coinSize = 44.0f * scale;
  for (UiItem& item : items) {
    if (item.kind == UiItem::Kind::Rect && item.sprite == "coin") {
      counter = (item.min + item.max) * 0.5f;
      coinSize = (item.max.x - item.min.x) * 0.5f;
    }
    if (item.kind == UiItem::Kind::Text && moneyLabel_ && item.source == moneyLabel_ &&
        labelScale() != 1.0f) {
      // Grow about the label's left middle, where a left-aligned amount starts.
      const float k = labelScale();
      item.pixelSize *= k;
      // Height grows about the middle and width from the left edge: at scale 1.25 a box from x 100
      // to 300 ends at 350.
      const float mid = (item.min.y + item.max.y) * 0.5f,
                  half = (item.max.y - item.min.y) * 0.5f * k;
      item.min.y = mid - half;
      item.max.y = mid + half;
      item.max.x = item.min.x + (item.max.x - item.min.x) * k;
    }
  }
  if (goal_ >= 0.0f) {
    // Over the next-goal line, under the top bar: the goal just reached.
    const float t = goal_ / kGoalSeconds;
    // Opaque for the first 70% of its life, then fades to nothing. The size swells by up to 15%
    // and settles within the first quarter, 0.4 s.
    const float alpha = t < 0.7f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.7f) / 0.3f);
    const float size = 72.0f * scale * (1.0f + 0.15f * std::sin(kPi * std::min(1.0f, t * 4.0f)));
    items.push_back(TextItem("Goal reached!", {screen.x * 0.5f, 330.0f * scale}, size,
                             {kGold.x, kGold.y, kGold.z, alpha}));
  }
  // The goal text and the label's pop are in screen space and need no camera; what follows starts
  // from world points.
  if (!camera) return;
  for (const Burst& burst : bursts_) {
    const auto at = OnScreen(*camera, burst.world + glm::vec3(0.0f, 0.6f, 0.0f), screen);
    if (!at) continue;
    const float t = burst.age / kBurstSeconds;
    // Over its life the ring widens from 40 to 260 units while the sparks shrink from 18 to 7.2,
    // both times the scale.
    const float radius = (40.0f + 220.0f * t) * scale, half = 18.0f * scale * (1.0f - 0.6f * t);
    for (int i = 0; i < 10; ++i) {
      const float angle = 2.0f * kPi * static_cast<float>(i) / 10.0f;
      UiItem spark;
      spark.sprite = "circle";
      spark.color = {kGold.x, kGold.y, kGold.z, 1.0f - t};
      const glm::vec2 p = *at + radius * glm::vec2(std::cos(angle), std::sin(angle));
      spark.min = p - glm::vec2(half);
      spark.max = p + glm::vec2(half);
      items.push_back(spark);
    }
  }
  for (const FloatingText& text : texts_) {
    const float t = text.age / kTextSeconds;
    const auto at = OnScreen(*camera, text.world + glm::vec3(0.0f, kTextRise * t, 0.0f), screen);
    if (!at) continue;
    const float alpha = t < 0.65f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.65f) / 0.35f);
    const float size = 64.0f * scale;
    // At least one pixel, so the dark copy still shows on small screens.
    const float shadow = std::max(1.0f, 3.0f * scale);
    items.push_back(TextItem(text.text, *at + glm::vec2(shadow), size,
                             {kOutline.x, kOutline.y, kOutline.z, alpha * 0.8f}));
    items.push_back(
        TextItem(text.text, *at, size, {text.color.x, text.color.y, text.color.z, alpha}));
  }
  for (const FlyingCoin& coin : coins_) {
    // Still waiting its turn; a negative age would give a position outside the flight path.
    if (coin.age < 0.0f) continue;
    const auto from = OnScreen(*camera, coin.from, screen);
    if (!from) continue;
    const float t = coin.age / kCoinSeconds;
    // Smoothstep: slow at both ends, 0.5 at half time, and exactly 1 at the counter.
    const float eased = t * t * (3.0f - 2.0f * t);
    // Up in an arc, each coin of a payment a little wider than the one before.
    glm::vec2 p = glm::mix(*from, counter, eased);
    // Minus is up, as y runs down. The lift is zero at both ends and 8% of the screen height
    // halfway, about 154 pixels of 1920.
    p.y -= std::sin(kPi * t) * 0.08f * screen.y;
    UiItem item;
    item.sprite = "coin";
    item.color = kGold;
    // Shrinks from the full size of the counter's icon to 55% of it on arrival.
    const float half = coinSize * (0.55f + 0.45f * (1.0f - t));
    item.min = p - glm::vec2(half);
    item.max = p + glm::vec2(half);
    items.push_back(item);
  }
}

}  // namespace app::window
