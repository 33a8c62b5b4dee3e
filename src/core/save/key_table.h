// The save store's values by key: a hash table tuned for the few dozen keys of one game, whose
// per-frame keys are short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::saving {

// Values by key: open addressing with linear probing over a power-of-two array of slots. A slot
// keeps the hash and, for keys of up to 16 bytes (all the per-frame keys), the key's bytes as two
// words, so that finding "Money" reads the key with fixed-size loads and compares two words: a few
// dozen instructions and no call. Longer keys are compared with memcmp.
// Nodes never move and are never removed (a deleted key keeps its node, marked absent): the dirty
// lists point at them, and the keys of one game are a small fixed set.
template <typename T>
class KeyTable {
 public:
  struct Node {
    std::string first;  // the key
    T second;
  };

  KeyTable() { Clear(); }

  Node* Find(std::string_view key) const {
    const std::size_t n = key.size();
    if (n > kShort) return FindLong(key);
    const Words words = ShortWords(key.data(), n);
    const std::uint64_t hash = HashWords(words, n);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (!slot.node) return nullptr;
      if (slot.hash == hash && slot.words.a == words.a && slot.words.b == words.b &&
          slot.node->first.size() == n) {
        return slot.node;
      }
    }
  }

  Node& FindOrAdd(std::string_view key) {
    if (Node* node = Find(key)) return *node;
    return Add(key);
  }

  // Out of line: the per-frame path is a Find that hits, and stays small without it.
  [[gnu::noinline]] Node& Add(std::string_view key) {
    if ((nodes_.size() + 1) * 2 > slots_.size()) Grow();
    nodes_.push_back(std::make_unique<Node>(Node{std::string(key), T{}}));
    Place(nodes_.back().get());
    return *nodes_.back();
  }

  void Clear() {
    slots_.assign(kFirstSize, Slot{});
    mask_ = kFirstSize - 1;
    nodes_.clear();
  }

  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& node : nodes_) f(*node);
  }

 private:
  static constexpr std::size_t kShort = 16;
  static constexpr std::size_t kFirstSize = 64;

  struct Words {
    std::uint64_t a = 0, b = 0;
  };
  struct Slot {
    std::uint64_t hash = 0;
    Words words;
    Node* node = nullptr;
  };

  static std::uint64_t Load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static std::uint64_t Load32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  // The bytes of a key of at most 16 bytes as two words; short keys overlap their loads, and the
  // loads with the length determine the key.
  static Words ShortWords(const char* p, std::size_t n) {
    if (n >= 8) return {Load64(p), Load64(p + n - 8)};
    if (n >= 4) return {Load32(p), Load32(p + n - 4)};
    if (n == 0) return {};
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]));
    };
    return {byte(0) << 16 | byte(n >> 1) << 8 | byte(n - 1), 0};
  }
  static std::uint64_t HashWords(Words words, std::size_t n) {
    std::uint64_t h = (words.a * 0x9e3779b97f4a7c15ull) ^ (words.b * 0xc2b2ae3d27d4eb4full) ^ n;
    return h ^ (h >> 32);
  }
  static std::uint64_t HashLong(std::string_view key) {
    // FNV-1a, then folded: long keys are not the per-frame ones.
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h ^ (h >> 32);
  }
  static Slot SlotFor(Node* node) {
    const std::string& key = node->first;
    if (key.size() > kShort) return Slot{HashLong(key), Words{}, node};
    const Words words = ShortWords(key.data(), key.size());
    return Slot{HashWords(words, key.size()), words, node};
  }

  [[gnu::noinline]] Node* FindLong(std::string_view key) const {
    const std::uint64_t hash = HashLong(key);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (!slot.node) return nullptr;
      if (slot.hash == hash && slot.node->first == key) return slot.node;
    }
  }

  void Place(Node* node) {
    const Slot slot = SlotFor(node);
    std::size_t i = slot.hash & mask_;
    while (slots_[i].node) i = (i + 1) & mask_;
    slots_[i] = slot;
  }

  void Grow() {
    slots_.assign(slots_.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const auto& node : nodes_) Place(node.get());
  }

  std::vector<Slot> slots_;  // at most half full, so probes stay short
  std::size_t mask_ = 0;
  std::vector<std::unique_ptr<Node>> nodes_;
};

}  // namespace engine::saving
