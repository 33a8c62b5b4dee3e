#include "core/scene/random.h"

namespace engine {

// The ranges are drawn here, not by the standard library's distributions: those are free to
// differ between standard libraries, and the same seed must give the same game on every one.
// The engine itself (mt19937) is specified bit for bit.

std::uint32_t Random::Below(std::uint32_t bound) {
  // Rejection of the draws past the largest multiple of bound keeps every result equally likely.
  const std::uint32_t limit = static_cast<std::uint32_t>(-bound) % bound;  // 2^32 mod bound
  while (true) {
    const std::uint32_t draw = static_cast<std::uint32_t>(engine_());
    if (draw >= limit) return draw % bound;
  }
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Both ends included: draw on a grid of 2^24 steps that reaches max exactly.
  constexpr std::uint32_t kSteps = 1u << 24;
  const std::uint32_t step = Below(kSteps + 1);
  const float t = static_cast<float>(step) / static_cast<float>(kSteps);
  return t >= 1.0f ? max : min + (max - min) * t;
}

}  // namespace engine
