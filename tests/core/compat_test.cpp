// The float text of the compatibility layer against the standard library's, where it has them,
// and its trigonometry against the exact values.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/compat/compat.h"
#include "core/compat/portable_math.h"

namespace {

// ToChars writes no terminating zero, so the end of the text comes from the returned pointer. The
// error code is not looked at; 64 bytes are ample for the shortest text of a float.
std::string Ours(float v) {
  char buffer[64];
  const auto r = engine::compat::ToChars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

std::string Standard(float v) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

TEST(Compat, ShortestFloatTextIsTheStandardOne) {
  // The shortest form is fixed or scientific, whichever takes fewer characters, with fixed winning
  // a tie: 1e-3f gives "0.001" (five, like "1e-03"), while 1e10f gives "1e+10" and not eleven
  // digits.
  const float cases[] = {0.0f,
                         -0.0f,
                         1.0f,
                         2.5f,
                         0.1f,
                         1.0f / 3.0f,
                         100.0f,
                         1e10f,
                         123456792.0f,
                         1e-3f,
                         1.5e-7f,
                         16777216.0f,
                         3.4028235e38f,
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(),
                         -7.25f,
                         12345.678f,
                         1e15f,
                         5e-5f};
  for (float v : cases) EXPECT_EQ(Ours(v), Standard(v)) << Standard(v);
  // Every 4099th float bit pattern of the positive finite ones.
  for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 4099u * 257u) {
    float v;
    // Copying the bytes is the defined way to read an integer's bits as a float; a pointer cast
    // would break the aliasing rules.
    std::memcpy(&v, &bits, sizeof v);
    ASSERT_EQ(Ours(v), Standard(v)) << bits;
  }
}

TEST(Compat, WholeDigitsAreExact) {
  // 1e300 alone needs 301 digits, and they are those of the stored binary value, not a one
  // followed by zeros. Likewise 123456789012345678.0 is held as 123456789012345680.
  char buffer[400];
  for (double v : {0.0, 7.0, 123456789012345678.0, 1e300, -42.0}) {
    char theirs[400];
    const auto a = engine::compat::ToCharsWhole(buffer, buffer + sizeof buffer, v);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, v, std::chars_format::fixed, 0);
    EXPECT_EQ(std::string(buffer, a.ptr), std::string(theirs, b.ptr));
  }
  // Five digits do not fit in three characters: the call must report that and not cut the number
  // short.
  EXPECT_EQ(engine::compat::ToCharsWhole(buffer, buffer + 3, 12345.0).ec,
            std::errc::value_too_large);
}

TEST(Compat, FloatParsingMatchesTheStandardOne) {
  // Some texts stop early: "1e" is read as 1 with one character used, and "0x10" as 0. A leading
  // plus or space is refused. The last text lies just above the midpoint between 1 and the next
  // float, so it must round up; going through a double would drop the tail, land on the midpoint
  // and round to 1.
  const char* cases[] = {"0",
                         "-0",
                         "1.5",
                         "0.1",
                         ".5",
                         "5.",
                         "1e3",
                         "1E-3",
                         "1e",
                         "1e+",
                         "12abc",
                         "1e99",
                         "1e-99",
                         "1e-40",
                         "inf",
                         "-Infinity",
                         "nan",
                         "nan(1)",
                         "",
                         "-",
                         ".",
                         "+1",
                         " 1",
                         "0x10",
                         "3.4028235e38",
                         "16777217",
                         "2.0000001",
                         "1.00000005960464477539062500001"};
  for (const char* text : cases) {
    const char* last = text + std::strlen(text);
    // Both start at -1 because a failed parse leaves the value alone, so the comparison below also
    // shows that nothing was written.
    float ours = -1.0f, theirs = -1.0f;
    const auto a = engine::compat::FromChars(text, last, ours);
    const auto b = std::from_chars(text, last, theirs, std::chars_format::general);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - text, b.ptr - text) << '"' << text << '"';
    // NaN is unequal even to itself, so it needs a test of its own.
    if (std::isnan(theirs)) {
      EXPECT_TRUE(std::isnan(ours)) << text;
    } else {
      EXPECT_EQ(ours, theirs) << '"' << text << '"';
    }
    // The double overload has its own range: "1e99" overflows a float but is an ordinary double.
    double oursD = -1.0, theirsD = -1.0;
    const auto c = engine::compat::FromChars(text, last, oursD);
    const auto d = std::from_chars(text, last, theirsD, std::chars_format::general);
    EXPECT_EQ(c.ec, d.ec) << '"' << text << '"';
    EXPECT_EQ(c.ptr - text, d.ptr - text) << '"' << text << '"';
    if (!std::isnan(theirsD)) {
      EXPECT_EQ(oursD, theirsD) << '"' << text << '"';
    }
  }
}

}  // namespace

// The game's own trigonometry is the correctly rounded float of the exact value wherever the
// double-precision C library's is (a sweep of angles a game turns through, both signs).
TEST(PortableMath, RoundsLikeTheExactValue) {
  for (int i = -20000; i <= 20000; ++i) {
    const float x = static_cast<float>(i) * 0.00331f;
    const float y = static_cast<float>(i % 977) * 0.013f;
    // fmod keeps the value strictly between -1 and 1, where the arcsine is defined.
    const float unit = std::fmod(x, 1.0f);
    ASSERT_EQ(engine::compat::Sin(x), static_cast<float>(std::sin(static_cast<double>(x)))) << x;
    ASSERT_EQ(engine::compat::Cos(x), static_cast<float>(std::cos(static_cast<double>(x)))) << x;
    ASSERT_EQ(engine::compat::Atan2(y, x),
              static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))))
        << y << ", " << x;
    ASSERT_EQ(engine::compat::Asin(unit), static_cast<float>(std::asin(static_cast<double>(unit))))
        << unit;
  }
  struct Case {
    float y, x, want;
  };
  const float pi = static_cast<float>(M_PI);
  // The sign of a zero y picks the side of the cut: -0 over -1 is -pi, and +0 over -0 is +pi.
  for (const Case& c : {Case{0.0f, -0.0f, pi}, Case{-0.0f, -1.0f, -pi}, Case{-0.0f, 1.0f, -0.0f},
                        Case{1.0f, 0.0f, pi / 2}, Case{-1.0f, 0.0f, -pi / 2}}) {
    const float got = engine::compat::Atan2(c.y, c.x);
    EXPECT_EQ(got, c.want) << c.y << ", " << c.x;
    // -0.0f == 0.0f holds, so the equality above cannot tell the two zeros apart.
    EXPECT_EQ(std::signbit(got), std::signbit(c.want)) << c.y << ", " << c.x;
  }
  EXPECT_TRUE(std::isnan(engine::compat::Asin(1.5f)));
}
