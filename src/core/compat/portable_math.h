// Trigonometry that gives the same float on every build: the C library's sin, cos and atan2 differ
// in their last bits from one library to another, and a rotation or a path computed from them
// would part the same seed's game between builds. Each is computed in double precision from
// IEEE arithmetic and square roots alone, then rounded once to float (within an ulp of the exact
// value).
#pragma once

namespace engine::compat {

float Sin(float radians);
float Cos(float radians);
float Atan2(float y, float x);
float Asin(float x);  // x in [-1, 1]

}  // namespace engine::compat
