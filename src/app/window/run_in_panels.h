// The panel of the run-in before the first frame: the progress bar with its Skip button, an
// ImGui window in the middle of the screen, drawn inside an ImGui frame in the font given. (The
// welcome-back panel shown afterwards is the game's own: welcome_panel.h.)
#pragma once

#include <string>

struct ImFont;

namespace app::window {

// Where a panel was drawn, in window coordinates (top-left origin): its whole window and its
// button, so that the window can take a touch on them (ImGui sees the mouse only).
struct PanelPlace {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;      // the panel
  float bx0 = 0.0f, by0 = 0.0f, bx1 = 0.0f, by1 = 0.0f;  // its button
  bool OnPanel(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  bool OnButton(float x, float y) const { return x >= bx0 && x < bx1 && y >= by0 && y < by1; }
};

// The panels' font height in drawable pixels on a screen that many pixels high: large enough to
// read on a phone-sized window.
float RunInFontSize(float screenHeight);

// The progress bar at fraction (0 to 1) with a Skip button. Returns true when the button was
// clicked (the window reads the skip keys from its own events: a key tapped between two frames
// would not reach ImGui).
bool DrawProgressPanel(double fraction, ImFont* font, PanelPlace& place);

}  // namespace app::window
