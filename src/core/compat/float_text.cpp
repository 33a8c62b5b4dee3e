// Float text through the C library's printf and strtod, which are exact (correctly rounded) in
// every C library the game is built with; only the decimal point is the locale's.
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/compat/compat.h"

namespace engine::compat {
namespace {

char LocalePoint() {
  const char* point = std::localeconv()->decimal_point;
  return point && point[0] ? point[0] : '.';
}

// printf's text with '.' for the locale's decimal point; empty when it does not fit.
std::string Printed(const char* format, int precision, double value) {
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, format, precision, value);
  if (n < 0 || n >= static_cast<int>(sizeof buffer)) return {};
  std::string text(buffer, static_cast<std::size_t>(n));
  const char point = LocalePoint();
  if (point != '.')
    for (char& c : text)
      if (c == point) c = '.';
  return text;
}

// strtof/strtod of a C string written with '.'.
template <class Float>
Float Read(std::string text, bool& outOfRange) {
  const char point = LocalePoint();
  if (point != '.')
    for (char& c : text)
      if (c == '.') c = point;
  errno = 0;
  Float value;
  if constexpr (std::is_same_v<Float, float>)
    value = std::strtof(text.c_str(), nullptr);
  else
    value = std::strtod(text.c_str(), nullptr);
  // Overflow or underflow to zero; a subnormal result reads as it is.
  outOfRange = errno == ERANGE && (std::isinf(value) || value == 0);
  return value;
}

// The shortest of printf's texts of one format that reads back as value.
std::string Shortest(const char* format, int from, int to, float value) {
  for (int precision = from; precision <= to; ++precision) {
    std::string text = Printed(format, precision, value);
    bool outOfRange = false;
    if (!text.empty() && Read<float>(text, outOfRange) == value) return text;
  }
  return Printed(format, to, value);
}

std::to_chars_result Copy(const std::string& text, char* first, char* last) {
  if (text.empty() || static_cast<std::size_t>(last - first) < text.size())
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

bool Matches(const char*& p, const char* last, const char* word) {
  const char* q = p;
  for (; *word; ++word, ++q)
    if (q == last || std::tolower(static_cast<unsigned char>(*q)) != *word) return false;
  p = q;
  return true;
}

const char* Digits(const char* p, const char* last) {
  while (p != last && *p >= '0' && *p <= '9') ++p;
  return p;
}

// The end of the longest prefix that from_chars' general format accepts; first when none.
const char* NumberEnd(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* word = p;
  if (Matches(word, last, "infinity") || Matches(word, last, "inf")) return word;
  if (Matches(word, last, "nan")) {
    // An optional (n-char-sequence).
    if (word != last && *word == '(') {
      const char* q = word + 1;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q != last && *q == ')') return q + 1;
    }
    return word;
  }
  const char* whole = Digits(p, last);
  const char* end = whole;
  if (end != last && *end == '.') end = Digits(end + 1, last);
  if (end - p == 0 || (end - p == 1 && *p == '.')) return first;
  if (end != last && (*end == 'e' || *end == 'E')) {
    const char* q = end + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    const char* exponent = Digits(q, last);
    if (exponent != q) end = exponent;
  }
  return end;
}

template <class Float>
std::from_chars_result Parse(const char* first, const char* last, Float& value) {
  const char* end = NumberEnd(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  bool outOfRange = false;
  const Float read = Read<Float>(std::string(first, end), outOfRange);
  if (outOfRange) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) {
  if (std::isnan(value)) return Copy(std::signbit(value) ? "-nan" : "nan", first, last);
  if (std::isinf(value)) return Copy(value < 0 ? "-inf" : "inf", first, last);
  // Nine significant digits always read back as the same float; a fixed text needs at most
  // as many decimals as the smallest subnormal has.
  const std::string scientific = Shortest("%.*e", 0, 8, value);
  const std::string fixed = Shortest("%.*f", 0, 160, value);
  return Copy(fixed.size() <= scientific.size() ? fixed : scientific, first, last);
}

std::to_chars_result ToCharsWhole(char* first, char* last, double value) {
  if (std::isnan(value)) return Copy(std::signbit(value) ? "-nan" : "nan", first, last);
  if (std::isinf(value)) return Copy(value < 0 ? "-inf" : "inf", first, last);
  return Copy(Printed("%.*f", 0, value), first, last);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}

}  // namespace engine::compat
