#pragma once

// The rounding rules of results. "Integer part" always means the cut toward
// zero, held as a double. Each helper raises FloatError rather than let a
// NaN, an infinity or an out-of-range value through.

#include <cstdint>

namespace ferrano {

// trunc(x + 0.5): fields, positions and grid steps round this way, so that
// -10.97 becomes -10 and -2.5 becomes -2.
double AddHalfAndTruncate(double x);

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); the few
// integers of a report's extremes block round this way.
std::int64_t RoundHalfEven64(double x);

// trunc(x * 100 + 0.5) * 0.01: a value to two decimals.
double RoundToHundredths(double x);

// trunc(x * 10) * 0.1 with the product in extended precision: wire lengths,
// cut to 0.1 m without rounding (44.01 -> 44.0).
double TruncateToTenths(double x);

// trunc(x * 10 + 0.5) * 0.1 with the product in extended precision:
// positions of the extremes, rounded to 0.1 m.
double RoundToTenths(double x);

// A whole-number double as int32; a value outside the int32 range is an
// invalid operation, never a wrapped or clamped number.
std::int32_t ToInt32(double wholeNumber);

} // namespace ferrano
