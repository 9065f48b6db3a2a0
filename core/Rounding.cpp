#include "core/Rounding.h"

#include "core/CheckedMath.h"

#include <cmath>
#include <limits>

namespace ferrano {

namespace {

// 2^63 as a double: the first value beyond the int64 range.
constexpr double TwoPow63 = 9223372036854775808.0;

// trunc(whole) * factor taken in extended precision, stored as a double.
double ExtendedProduct(double whole, long double factor)
{
    return checked::Finite(static_cast<double>(static_cast<long double>(whole) * factor));
}

void RequireFinite(double x)
{
    if (!std::isfinite(x)) throw FloatError(FloatFault::InvalidOperation);
}

} // namespace

double AddHalfAndTruncate(double x)
{
    return std::trunc(checked::Add(x, 0.5));
}

std::int64_t RoundHalfEven64(double x)
{
    RequireFinite(x);
    // nearbyint rounds halves to even in the default rounding mode; llround
    // would round them away from zero.
    const double rounded = std::nearbyint(x);
    if (!(rounded >= -TwoPow63 && rounded < TwoPow63)) throw FloatError(FloatFault::InvalidOperation);
    return static_cast<std::int64_t>(rounded);
}

double RoundToHundredths(double x)
{
    return checked::Mul(AddHalfAndTruncate(checked::Mul(x, 100.0)), 0.01);
}

double TruncateToTenths(double x)
{
    return ExtendedProduct(std::trunc(checked::Mul(x, 10.0)), 0.1L);
}

double RoundToTenths(double x)
{
    return ExtendedProduct(AddHalfAndTruncate(checked::Mul(x, 10.0)), 0.1L);
}

std::int32_t ToInt32(double wholeNumber)
{
    RequireFinite(wholeNumber);
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (!(wholeNumber >= low && wholeNumber <= high)) throw FloatError(FloatFault::InvalidOperation);
    return static_cast<std::int32_t>(wholeNumber);
}

} // namespace ferrano
