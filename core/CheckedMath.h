#pragma once

// Arithmetic on finite doubles that raises FloatError at the first fault,
// in the order the operations are written. Every operand is finite (inputs
// come from validated text, and each step checks its result), so a NaN can
// only come from 0/0 and an infinity only from an overflow or x/0.

#include "core/FloatError.h"

#include <cmath>

namespace ferrano::checked {

inline double Finite(double result)
{
    if (std::isnan(result)) throw FloatError(FloatFault::InvalidOperation);
    if (std::isinf(result)) throw FloatError(FloatFault::Overflow);
    return result;
}

inline double Add(double a, double b)
{
    return Finite(a + b);
}
inline double Sub(double a, double b)
{
    return Finite(a - b);
}
inline double Mul(double a, double b)
{
    return Finite(a * b);
}

inline double Div(double a, double b)
{
    if (b == 0.0) throw FloatError(a == 0.0 ? FloatFault::InvalidOperation : FloatFault::DivisionByZero);
    return Finite(a / b);
}

inline double Sqrt(double a)
{
    if (a < 0.0) throw FloatError(FloatFault::InvalidOperation);
    return std::sqrt(a);
}

} // namespace ferrano::checked
