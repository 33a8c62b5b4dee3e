// Reads a PNG for tests that look at screenshots: pixels by (x, y) from the top-left corner.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <stb_image.h>
#include <glm/glm.hpp>

namespace test {

struct PngImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  bool Load(const std::string& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    stbi_image_free(data);
    return true;
  }
  // 0..1 per channel.
  glm::vec3 At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          3;
    return glm::vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
  }
  // Pixels of the rectangle [x0, x1) x [y0, y1) for which test holds.
  template <class Test>
  int Count(int x0, int y0, int x1, int y1, Test test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }
};

// Whether pixel is colour lit by some factor in [low, high]: every channel the same multiple of
// the colour's (within tolerance), as diffuse light gives.
inline bool IsShadeOf(glm::vec3 pixel, glm::vec3 colour, float low = 0.5f, float high = 1.05f,
                      float tolerance = 0.04f) {
  const float k = glm::dot(pixel, colour) / glm::dot(colour, colour);
  if (k < low || k > high) return false;
  const glm::vec3 d = glm::abs(pixel - colour * k);
  return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

inline bool Near(glm::vec3 a, glm::vec3 b, float tolerance = 0.04f) {
  const glm::vec3 d = glm::abs(a - b);
  return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

}  // namespace test
