// The names of the keys that the game can see: those the window turns its key presses into
// (app/window/input_mapper.cpp) and so the only ones an input script may press.
#pragma once

#include <string>
#include <string_view>

namespace app {

bool IsKeyName(std::string_view name);
// The names in short, for a message: "a to z, 0 to 9, F1 to F12, Escape, ...".
std::string KeyNamesText();

}  // namespace app
