#include "app/autoplay/auto_player.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/autoplay/policy.h"
#include "app/autoplay/scene_look.h"
#include "core/input/device.h"
#include "core/scene/scene_manager.h"

namespace app::autoplay {
namespace {

// A person looks again a little after a gesture, and now and then when nothing was to do.
constexpr double kMinPause = 0.25, kMaxPause = 0.7;
constexpr double kIdleLook = 1.0;
constexpr double kSlack = 1e-9;  // frame times add up with rounding
// A person judges who is short of work over about the last minute.
constexpr double kWatchSeconds = 60.0;

}  // namespace

AutoPlayer::AutoPlayer(std::uint32_t seed) : random_(seed) {
  const char* trace = std::getenv("RESTAURANT_AUTOPLAY_TRACE");
  trace_ = trace && *trace && std::string(trace) != "0";
}

void AutoPlayer::BeforeFrame(engine::Device& device, float dt) {
  time_ += static_cast<double>(dt);
  if (nextStep_ >= gesture_.steps.size() && time_ + kSlack >= nextLook_) Think();
  while (nextStep_ < gesture_.steps.size() &&
         gestureStart_ + gesture_.steps[nextStep_].at <= time_ + kSlack) {
    Feed(gesture_.steps[nextStep_++], device);
    if (nextStep_ == gesture_.steps.size()) nextLook_ = time_ + settle_ + Pause();
  }
}

void AutoPlayer::Think() {
  engine::Scene* scene = engine::SceneManager::active();
  std::optional<Plan> plan;
  if (scene) {
    SceneLook look = LookAt(*scene);
    Watch(look);
    plan = Decide(look);
  }
  if (!plan || plan->gesture.steps.empty()) {
    nextLook_ = time_ + kIdleLook;
    return;
  }
  // "buy chef" and "buy waiter" apart, the rest by what it did ("merge 2" as "merge").
  const bool twoWords = plan->what.starts_with("buy") || plan->what.starts_with("view");
  ++counts_[twoWords ? plan->what : plan->what.substr(0, plan->what.find(' '))];
  if (trace_) std::fprintf(stderr, "autoplay %.2f: %s\n", time_, plan->what.c_str());
  gesture_ = std::move(plan->gesture);
  settle_ = plan->settle;
  gestureStart_ = time_;
  nextStep_ = 0;
}

void AutoPlayer::Watch(SceneLook& look) {
  const double weight = 1.0 - std::exp(-(time_ - lastLook_) / kWatchSeconds);
  lastLook_ = time_;
  for (int kind = 0; kind < 2; ++kind) {
    if (look.placed[kind] == 0) continue;
    const double now = 1.0 - static_cast<double>(look.idle[kind]) / look.placed[kind];
    busy_[kind] = busy_[kind] < 0.0 ? now : busy_[kind] + weight * (now - busy_[kind]);
    look.busy[kind] = busy_[kind];
  }
}

// Drawn here rather than by a standard distribution, which differs between standard libraries:
// 53 random bits, so that a seed plays the same game on every build.
double AutoPlayer::Pause() {
  const std::uint64_t high = random_() >> 5, low = random_() >> 6;
  const double unit = static_cast<double>((high << 26) | low) / 9007199254740992.0;  // [0, 1)
  return kMinPause + (kMaxPause - kMinPause) * unit;
}

nlohmann::json AutoPlayer::Counts() const {
  nlohmann::json counts = nlohmann::json::object();
  for (const auto& [what, n] : counts_) counts[what] = n;
  return counts;
}

}  // namespace app::autoplay
