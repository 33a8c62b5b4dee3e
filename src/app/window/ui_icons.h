// Pictures that the UI draws by sprite name, made of ImGui's shapes: the HUD's coin, gem,
// settings gear and framed panel, and the toggles of the settings panel.
//
//   "coin"       a gold coin: rim, face and a stamped ring, with a highlight
//   "gem"        a cut gem: table, crown and pavilion facets in shades of the colour
//   "gear"       a settings gear with eight teeth round a hole
//   "panel"      a solid bar or panel with rounded corners and a lighter frame
//   "toggle_on"  a switch that is on (knob right, in the colour)
//   "toggle_off" a switch that is off (knob left, grey)
//   "chef"       a staff icon: the tile in the colour with a chef's head and shoulders (white hat)
//   "waiter"     the same with a waiter (dark hair, bow tie)
//   "staff"      the same with neither, for an icon that may be either
//
// Sprite names match whole, ignoring case; any other name is not drawn here.
#pragma once

#include <string>

#include <glm/glm.hpp>

struct ImDrawList;

namespace app::window {

// Draws the sprite into the rectangle (ImGui coordinates) tinted by color; false when the name is
// none of the above.
bool PaintIcon(const std::string& sprite, glm::vec2 min, glm::vec2 max, glm::vec4 color,
               ImDrawList& list);

// Whether the sprite is one of the staff pictures (its level number goes in a badge).
bool IsStaffPicture(const std::string& sprite);

// A soft shadow under a raised rounded rectangle (ImGui coordinates), alpha at its darkest.
void PaintSoftShadow(glm::vec2 min, glm::vec2 max, float rounding, float alpha, ImDrawList& list);

}  // namespace app::window
