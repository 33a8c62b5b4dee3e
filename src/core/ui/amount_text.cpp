#include "core/ui/amount_text.h"

#include <cmath>

namespace engine {

std::string ShortAmount(double whole) {
  static constexpr const char* kUnits[] = {"K", "M", "B", "T"};
  constexpr int kLastUnit = 3;
  const double size = std::fabs(whole);
  int unit = 0;
  double scale = 1e3;
  while (unit < kLastUnit && size >= scale * 1e3) {
    ++unit;
    scale *= 1e3;
  }
  const double tenths = std::floor(size / (scale / 10.0));  // tenths of the unit
  std::string digits;
  if (tenths < 1e17) {
    const long long t = static_cast<long long>(tenths);
    digits = std::to_string(t / 10);
    if (t / 10 < 100 && t % 10 != 0) digits += "." + std::to_string(t % 10);
  } else {
    digits = "999999999999999+";  // beyond any amount a game reaches: a label, not a number
  }
  return (whole < 0.0 ? "-" : "") + digits + kUnits[unit];
}

}  // namespace engine
