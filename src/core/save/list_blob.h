// How a list of int is kept in the file: a blob of 4 little-endian bytes per element. Inline: a
// commit writes every dirty list through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::saving {

inline void WriteListBlob(const std::vector<int>& list, std::vector<unsigned char>& out) {
  out.resize(list.size() * 4);
  for (std::size_t n = 0; n < list.size(); ++n) {
    const auto u = static_cast<std::uint32_t>(list[n]);
    for (int byte = 0; byte < 4; ++byte)
      out[n * 4 + static_cast<std::size_t>(byte)] = static_cast<unsigned char>(u >> (8 * byte));
  }
}

// False when bytes is not a whole number of elements.
inline bool ReadListBlob(const unsigned char* data, int bytes, std::vector<int>& out) {
  if (bytes < 0 || bytes % 4 != 0) return false;
  out.resize(static_cast<std::size_t>(bytes / 4));
  for (std::size_t n = 0; n < out.size(); ++n) {
    std::uint32_t u = 0;
    for (int byte = 0; byte < 4; ++byte)
      u |= static_cast<std::uint32_t>(data[n * 4 + static_cast<std::size_t>(byte)]) << (8 * byte);
    out[n] = static_cast<int>(u);
  }
  return true;
}

}  // namespace engine::saving
