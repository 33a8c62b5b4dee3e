#include "core/scene/random.h"

#include "core/scene/scene.h"

namespace engine {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(engine_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Both ends included: draw on a grid of 2^24 steps that reaches max exactly.
  constexpr std::uint32_t kSteps = 1u << 24;
  const auto step = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(engine_);
  const float t = static_cast<float>(step) / static_cast<float>(kSteps);
  return t >= 1.0f ? max : min + (max - min) * t;
}

Random& Random::Current() {
  static Random fallback;
  Scene* scene = Scene::Current();
  return scene ? scene->random() : fallback;
}

}  // namespace engine
