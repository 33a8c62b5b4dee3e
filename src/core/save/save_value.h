// A save key's value as the store keeps it in memory, and a preference's.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::saving {

// The numbers are the file's type column: they never change.
enum class Kind : std::uint8_t { kNone = 0, kInt = 1, kFloat = 2, kBool = 3, kIntList = 4 };

inline const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kInt: return "int";
    case Kind::kFloat: return "float";
    case Kind::kBool: return "bool";
    case Kind::kIntList: return "int list";
    case Kind::kNone: break;
  }
  return "nothing";
}

struct Value {
  Kind kind =
      Kind::kNone;  // absent (never set, or deleted: when dirty, its row goes at the next commit)
  bool dirty = false;
  mutable std::uint8_t warned =
      0;  // bit per type: a read as that type was logged since the last write
  union {
    int i;
    double f;  // a float key, in the file's precision (SetFloat's values convert exactly)
    bool b;
  };
  std::vector<int> list;
  std::int64_t row = 0;    // its row's id in the file, kept for good once given; 0: none yet
  std::uint64_t hash = 0;  // its row's term of the file's checksum as last written; 0: no row
  Value() : i(0) {}
};

struct PreferenceValue {
  int value = 0;
  bool dirty = false;
  std::uint64_t hash = 0;  // its row's term of the file's checksum as last written; 0: no row
};

}  // namespace engine::saving
