// The panels of the run-in before the first frame: the progress bar with its Skip button, and
// the panel of text shown afterwards until the player closes it. Both are ImGui windows in the
// middle of the screen, drawn inside an ImGui frame in the font given.
#pragma once

#include <string>

struct ImFont;

namespace app::window {

// The panels' font height in drawable pixels on a screen that many pixels high: large enough to
// read on a phone-sized window.
float RunInFontSize(float screenHeight);

// The progress bar at fraction (0 to 1) with a Skip button. Returns true when the button was
// clicked (the window reads the skip keys from its own events: a key tapped between two frames
// would not reach ImGui).
bool DrawProgressPanel(double fraction, ImFont* font);

// The text, wrapped, under title, with a Close button. Returns true when the button was clicked.
bool DrawTextPanel(const std::string& title, const std::string& text, ImFont* font);

}  // namespace app::window
