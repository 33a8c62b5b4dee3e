#include "core/compat/portable_math.h"

#include <cmath>

namespace engine::compat {
namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;
// pi/2 in two parts, so that x - k * pi/2 loses nothing for the angles a game turns through.
constexpr double kHalfPiHigh = 1.57079632679489655800e+00;
constexpr double kHalfPiLow = 6.12323399573676603587e-17;

// Taylor series on [-pi/4, pi/4], whose remainder is far below a float's last bit.
double SinNear(double r) {
  const double r2 = r * r;
  double s = 1.0;
  for (int n = 17; n >= 3; n -= 2) s = 1.0 - r2 / static_cast<double>(n * (n - 1)) * s;
  return r * s;
}

double CosNear(double r) {
  const double r2 = r * r;
  double c = 1.0;
  for (int n = 18; n >= 2; n -= 2) c = 1.0 - r2 / static_cast<double>(n * (n - 1)) * c;
  return c;
}

// sin (quadrant 0) or cos (quadrant 1) of x, through its quadrant.
double SinOrCos(float x, int shift) {
  const double k = std::nearbyint(static_cast<double>(x) / kHalfPiHigh);
  const double r = (static_cast<double>(x) - k * kHalfPiHigh) - k * kHalfPiLow;
  const int quadrant = (static_cast<int>(std::fmod(k, 4.0)) + 4 + shift) % 4;
  switch (quadrant) {
    case 0: return SinNear(r);
    case 1: return CosNear(r);
    case 2: return -SinNear(r);
    default: return -CosNear(r);
  }
}

// atan of t in [0, 1]: above tan(pi/12) through atan(t) = pi/6 + atan((t*sqrt3 - 1) / (t + sqrt3)),
// then its series, whose terms fall by at least 0.07 each.
double AtanUnit(double t) {
  const double sqrt3 = std::sqrt(3.0);
  double base = 0.0;
  if (t > 2.0 - sqrt3) {
    t = (t * sqrt3 - 1.0) / (t + sqrt3);
    base = kPi / 6.0;
  }
  const double t2 = t * t;
  double sum = 0.0;
  for (int n = 27; n >= 3; n -= 2) sum = 1.0 / static_cast<double>(n) - t2 * sum;
  return base + t - t * t2 * sum;
}

// atan2 of finite or infinite, not NaN, arguments.
double Atan2Exact(double y, double x) {
  const double ay = std::fabs(y), ax = std::fabs(x);
  double angle;
  if (ay == 0.0 && ax == 0.0) {
    angle = 0.0;
  } else if (std::isinf(ay) || std::isinf(ax)) {
    angle = std::isinf(ay) ? (std::isinf(ax) ? kPi / 4.0 : kPi / 2.0) : 0.0;
  } else if (ay <= ax) {
    angle = AtanUnit(ay / ax);
  } else {
    angle = kPi / 2.0 - AtanUnit(ax / ay);
  }
  if (std::signbit(x)) angle = kPi - angle;
  return std::signbit(y) ? -angle : angle;
}

}  // namespace

float Sin(float radians) {
  if (!std::isfinite(radians)) return std::nanf("");
  if (radians == 0.0f) return radians;  // keeps the sign of zero
  return static_cast<float>(SinOrCos(radians, 0));
}

float Cos(float radians) {
  if (!std::isfinite(radians)) return std::nanf("");
  return static_cast<float>(SinOrCos(radians, 1));
}

float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return std::nanf("");
  return static_cast<float>(Atan2Exact(y, x));
}

float Asin(float x) {
  if (!(x >= -1.0f && x <= 1.0f)) return std::nanf("");
  const double d = x;
  return static_cast<float>(Atan2Exact(d, std::sqrt(1.0 - d * d)));
}

}  // namespace engine::compat
