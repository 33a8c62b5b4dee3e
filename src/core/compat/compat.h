// What the game needs of C++20 that not every standard library it is built with has: coroutines
// (some libraries still keep them under std::experimental), bit_cast, and float to_chars and
// from_chars. Everything else uses the standard names directly.
#pragma once

#include <charconv>
#include <cstdint>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::compat {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::compat
#else
#include <experimental/coroutine>
namespace engine::compat {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::compat
#endif

namespace engine::compat {

// std::bit_cast, through the builtin that GCC and clang both have.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

// std::to_chars(first, last, value) for floats: the shortest text that reads back as value, in
// fixed or scientific notation, whichever is shorter (fixed on a tie).
std::to_chars_result ToChars(char* first, char* last, float value);
// std::to_chars(first, last, value, std::chars_format::fixed, 0): every digit of the whole value.
std::to_chars_result ToCharsWhole(char* first, char* last, double value);
// std::from_chars(first, last, value, std::chars_format::general): an optional '-', digits with
// an optional '.' and exponent, or inf/infinity/nan, correctly rounded. A number too large or too
// small for the type is errc::result_out_of_range and leaves value as it was.
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

}  // namespace engine::compat
