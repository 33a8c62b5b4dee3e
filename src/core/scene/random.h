// One seeded random generator per scene (Scene::random()); the same seed gives the same run.
// There is no process-wide generator: code draws from the generator of its own scene.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  // An integer in [min, max); min when the range is empty.
  int Range(int min, int max);
  // A float in [min, max], both ends included.
  float Range(float min, float max);

 private:
  // An integer in [0, bound), every value equally likely; bound > 0.
  std::uint32_t Below(std::uint32_t bound);

  std::mt19937 engine_;
};

}  // namespace engine
