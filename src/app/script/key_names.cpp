/*
 * Decides whether a text is a key name by its form for letters, digits and function keys and by a
 * table for the rest, and lists the names for error messages.
 */
#include "app/script/key_names.h"

#include <algorithm>
#include <array>

namespace app {
namespace {

constexpr std::array<std::string_view, 9> kNamedKeys = {"Escape",    "Space",     "Return",
                                                        "Backspace", "Tab",       "UpArrow",
                                                        "DownArrow", "LeftArrow", "RightArrow"};

// Two or three characters with no leading zero: "F1" and "F12" pass, while "F01" and "F13" fail.
bool FunctionKey(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F' || name[1] == '0') return false;
  int number = 0;
  for (const char c : name.substr(1)) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= 12;
}

}  // namespace

bool IsKeyName(std::string_view name) {
  // Letters count in lower case only, so "A" is refused.
  if (name.size() == 1)
    return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
  return FunctionKey(name) ||
         std::find(kNamedKeys.begin(), kNamedKeys.end(), name) != kNamedKeys.end();
}

std::string KeyNamesText() {
  std::string text = "a to z, 0 to 9, F1 to F12";
  // Taken from the table, so a name added there appears in the message too.
  for (const std::string_view name : kNamedKeys) text.append(", ").append(name);
  return text;
}

}  // namespace app
