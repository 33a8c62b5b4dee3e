/*
 * Draws the centred progress panel with ImGui and reports where it landed. DrawProgressPanel opens
 * the window with BeginPanel, adds the text, bar and button, and closes it with EndPanel.
 * WideButton and EndPanel each fill one rectangle of the same PanelPlace, so both are up to date
 * when the call returns.
 */
#include "app/window/run_in_panels.h"

#include <algorithm>

#include <imgui.h>

namespace app::window {
namespace {

constexpr float kPanelWidthShare = 0.85f;  // of the screen's width
constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;

// Opens a panel centred on the screen; pair with EndPanel.
void BeginPanel(const char* title, ImFont* font) {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const ImVec2 centre(viewport->WorkPos.x + viewport->WorkSize.x * 0.5f,
                      viewport->WorkPos.y + viewport->WorkSize.y * 0.5f);
  // The pivot of (0.5, 0.5) puts the window's middle on centre, whatever height the content gives
  // it.
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  const float width = viewport->WorkSize.x * kPanelWidthShare;
  // Equal minimum and maximum widths fix the width, 340 on a work area 400 wide, while the height
  // follows the content.
  ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.0f), ImVec2(width, viewport->WorkSize.y));
  // A null font keeps the current one. EndPanel must get the same pointer, so that push and pop
  // match.
  if (font) ImGui::PushFont(font);
  ImGui::Begin(title, nullptr, kPanelFlags);
  ImGui::SetWindowFocus();  // the panel takes the keys and clicks while it is up
}

void EndPanel(ImFont* font, PanelPlace& place) {
  // These calls ask about the current window, so they must come before End.
  const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  place.x0 = at.x;
  place.y0 = at.y;
  place.x1 = at.x + size.x;
  place.y1 = at.y + size.y;
  ImGui::End();
  if (font) ImGui::PopFont();
}

// A button as wide as the panel's content.
bool WideButton(const char* label, PanelPlace& place) {
  const bool clicked = ImGui::Button(label, ImVec2(ImGui::GetContentRegionAvail().x, 0.0f));
  // The rectangle is that of the last item, so nothing may be drawn between the button and this.
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  place.bx0 = min.x;
  place.by0 = min.y;
  place.bx1 = max.x;
  place.by1 = max.y;
  return clicked;
}

}  // namespace

// A screen 1080 high gives 30; below 576 the floor of 16 holds.
float RunInFontSize(float screenHeight) { return std::max(16.0f, screenHeight / 36.0f); }

bool DrawProgressPanel(double fraction, ImFont* font, PanelPlace& place) {
  BeginPanel("Welcome back", font);
  ImGui::TextWrapped("The restaurant is catching up on the time you were away...");
  ImGui::Spacing();
  ImGui::ProgressBar(static_cast<float>(std::clamp(fraction, 0.0, 1.0)), ImVec2(-1.0f, 0.0f));
  ImGui::Spacing();
  const bool skip = WideButton("Skip", place);
  EndPanel(font, place);
  return skip;
}

}  // namespace app::window
