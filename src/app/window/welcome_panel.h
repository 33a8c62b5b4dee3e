// The welcome-back panel, in the game's own look (drawn with the screen's UI, over a dimmed
// restaurant): how long the player was away, what the restaurant earned meanwhile in large
// figures, and one large Collect button. Needs neither OpenGL nor ImGui: it adds UI items, so
// that tests can check it.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/window/run_in_panels.h"
#include "app/window/ui_items.h"

namespace app::window {

// What the time away earned: the away run's own earnings, not the balances.
struct WelcomeBack {
  double awaySeconds = 0.0;  // of game time run (or credited)
  double money = 0.0;
  float gems = 0.0f;
  long long customers = 0;
};

// The Collect button's colour.
inline constexpr glm::vec4 kCollectColour{0.25f, 0.72f, 0.35f, 1.0f};

// "2 h 5 min", "12 min", "45 s": the time away as the panel says it.
std::string AwayDuration(double seconds);

// Adds the panel's items for a screen of that size (drawable pixels); place gets where the
// panel and its button stand, scaled by toWindow (window pixels per drawable pixel).
void AddWelcomePanel(const WelcomeBack& back, glm::vec2 screen, float toWindow,
                     std::vector<UiItem>& items, PanelPlace& place);

}  // namespace app::window
