// The mesh point nearest each walk's target, kept for as long as the mesh stays as it is. Walks
// go to the same few targets again and again (counter points, tables, waiting points), and the
// search for the nearest polygon is one of the dearer parts of planning a walk. The same target
// on the same mesh always finds the same point, so a kept answer is the answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include <DetourNavMesh.h>
#include <glm/glm.hpp>

#include "core/compat/compat.h"

namespace engine::nav {

class DestinationMemo {
 public:
  struct Found {
    dtPolyRef ref = 0;
    glm::vec3 point{0.0f};
  };

  // The answer kept for target on the mesh of this generation; none if there is none.
  const Found* Find(glm::vec3 target, unsigned generation) {
    if (generation != generation_) {
      kept_.clear();
      generation_ = generation;
      return nullptr;
    }
    const auto it = kept_.find(KeyOf(target));
    return it == kept_.end() ? nullptr : &it->second;
  }

  void Keep(glm::vec3 target, unsigned generation, const Found& found) {
    if (generation != generation_) {
      kept_.clear();
      generation_ = generation;
    }
    // Targets that move (a walk after something carried) would make the memo grow for ever.
    if (kept_.size() >= kMostKept) kept_.clear();
    kept_[KeyOf(target)] = found;
  }

 private:
  static constexpr std::size_t kMostKept = 4096;

  // A target by its exact bits: a target a hair away is another target.
  struct Key {
    std::uint32_t x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
      h ^= (h >> 29) ^ (k.y * 0xBF58476D1CE4E5B9ull);
      h ^= (h >> 31) ^ (k.z * 0x94D049BB133111EBull);
      return static_cast<std::size_t>(h ^ (h >> 32));
    }
  };
  static Key KeyOf(glm::vec3 v) {
    return {compat::BitCast<std::uint32_t>(v.x), compat::BitCast<std::uint32_t>(v.y),
            compat::BitCast<std::uint32_t>(v.z)};
  }

  unsigned generation_ = ~0u;
  std::unordered_map<Key, Found, KeyHash> kept_;
};

}  // namespace engine::nav
