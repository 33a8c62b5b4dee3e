// Feedback for what the player earns and does, purely visual: a rising "+N" at the cashier when
// money is credited, a "+1" where a gem starts its flight, a few coins that fly from the cashier
// to the money counter, and a short pop of the money label when they arrive. Also the sound cues
// of the frame (see audio_mixer.h). Reads the game through the presentation hooks only; it never
// changes balances or their timing.
//
// Needs neither OpenGL nor ImGui: Update reads a scene, Decorate adds UI items, so that tests can
// check both.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/window/presentation_hooks.h"
#include "app/window/ui_items.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace app::window {

enum class Cue { Coin, Gem, Purchase, Merge, PickUp, PutDown, Button };

struct FloatingText {
  glm::vec3 world{0.0f};
  std::string text;
  glm::vec4 color{1.0f};
  float age = 0.0f;  // seconds
};

// A ring of sparks that spreads from a world point: a station or table just unlocked.
struct Burst {
  glm::vec3 world{0.0f};
  float age = 0.0f;  // seconds
};

struct FlyingCoin {
  glm::vec3 from{0.0f};  // world
  float age = 0.0f;      // seconds; negative while it waits its turn
};

class Feedback {
 public:
  static constexpr float kTextSeconds = 1.2f;
  static constexpr float kCoinSeconds = 0.6f;
  static constexpr int kCoinsPerPayment = 5;
  static constexpr float kPopSeconds = 0.25f;
  static constexpr float kBurstSeconds = 0.9f;
  static constexpr float kGoalSeconds = 1.6f;

  // One frame: ages what is shown, then compares the game with the last frame and starts new
  // feedback. Returns the sound cues of the frame.
  std::vector<Cue> Update(const engine::Scene& scene, const PresentationHooks& hooks, float dt);
  // Adds this frame's feedback to the UI items (screen pixels, y down) and makes the money label
  // pop. camera: the live camera (none: no world feedback).
  void Decorate(const engine::Camera* camera, glm::vec2 screen, std::vector<UiItem>& items) const;

  const std::vector<FloatingText>& texts() const { return texts_; }
  const std::vector<FlyingCoin>& coins() const { return coins_; }
  const std::vector<Burst>& bursts() const { return bursts_; }
  // Seconds since the last goal was reached; < 0: none shown.
  float goalAge() const { return goal_; }
  // The money label's scale now (1 when it does not pop).
  float labelScale() const;
  // Forgets everything (a new scene).
  void Reset();

 private:
  void Credit(float amount, std::optional<glm::vec3> at);
  void ButtonCues(const engine::Scene& scene, std::vector<Cue>& cues) const;
  // Merges, goals, unlocks and staff put to work since the last frame; the first frame of a
  // scene only takes their count (a loaded game's unlocks are not news).
  void ProgressCues(const engine::Scene& scene, const PresentationHooks& hooks,
                    std::vector<Cue>& cues);

  const engine::Scene* scene_ = nullptr;
  std::optional<WalletView> last_;
  const engine::Text* moneyLabel_ = nullptr;
  std::set<std::uint64_t> gems_;
  int held_ = 0;
  std::vector<FloatingText> texts_;
  std::vector<FlyingCoin> coins_;
  float pop_ = -1.0f;  // seconds since the pop began; < 0: none
  std::optional<int> merges_, goals_;
  std::optional<std::set<std::uint64_t>> unlocked_, staff_;
  std::vector<Burst> bursts_;
  float goal_ = -1.0f;
};

// The text of a credit of amount: "+" and the whole amount, rounded, in the short form from a
// thousand on ("+12", "+1.5K").
std::string CreditText(float amount);

}  // namespace app::window
