// Amounts as a phone game shows them: a whole amount of a thousand or more in three significant
// digits at most, with one decimal kept and truncated (a label never shows more than there is)
// and a letter for the thousands: "1K", "1.2K", "34.5K", "999K", "1.2M", "3.4B", "12T"; past the
// trillions the T stays ("4500T"). The digits come from integer arithmetic, so every platform
// prints the same.
#pragma once

#include <string>

namespace engine {

// whole: an amount of 1000 or more (or -1000 or less), already whole.
std::string ShortAmount(double whole);

}  // namespace engine
