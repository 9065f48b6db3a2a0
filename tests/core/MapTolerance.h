#pragma once

// What the field map (single precision) is checked against: FieldAtPoint in
// double precision, within a bound that scales with the size of the terms
// summed, since the float error of a sum of terms of both signs is relative
// to the terms, not to the sum.

#include "core/FieldComputation.h"
#include "core/FloatError.h"
#include "core/LoopModel.h"

#include <cmath>
#include <limits>

namespace ferrano::maptest {

// The float map's error bound at (x, y): MapToleranceFactor x 2^-24 x
// ErrorScale(settings, x, y), ErrorScale the sum over every segment term of
//   |f| (4 |p| / r^2 + 2 / r) + 32 |T| + n |T|
// with f = Windings x current / 4pi, p the point's offset from the
// segment's start in the plane, r^2 = h^2 + d^2, T the term and n the
// number of terms summed. Where it comes from: the map's offsets and
// directions are rounded to float, which moves d and t by up to about
// 2 ulp of |p|; the term's slope is at most 2|f|/r^2 in d and |f|/r in t
// (the cosines are bounded by 1), which gives the first two parts; the
// fifteen or so float operations of a term add up to ~16 ulp of |T|, and
// each of the n additions of the sum rounds once. Quadrature adds at most
// the two sums' errors. On the random models of these tests (heights 0.2
// to 3 m, co-ordinates within 25 m) the largest difference seen is about a
// fifth of this tolerance; the factor 2 covers estimates that are rough.
inline constexpr double MapToleranceFactor = 2.0;
inline constexpr double FloatUlp = 0x1p-24;

// Calls visit(f, px, py, d, r2, term) for every segment of the active loops
// at (x, y), the term taken alone through SumLoop on a one-segment loop.
template <typename Visit>
void ForEachTerm(const CalcSettings& settings, double x, double y, Visit&& visit)
{
    const int loops = settings.TwoLoops ? 2 : 1;
    for (int l = 0; l < loops; ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        const double f = loop.Windings * loop.Current / FourPi;
        for (int i = 0; i < loop.AngularPointCount; ++i) {
            const AngularPoint& p = loop.AngularPoints[static_cast<std::size_t>(i)];
            const AngularPoint& q = loop.AngularPoints[static_cast<std::size_t>(i) + 1];
            LoopSettings one = loop;
            one.AngularPointCount = 1;
            one.AngularPoints = {p, q};
            double term = 0.0, wire = 0.0;
            SumLoop(one, x, y, term, wire);
            const double length = std::max(std::hypot(q.X - p.X, q.Y - p.Y), 0.01);
            const double d = ((q.Y - p.Y) * (x - p.X) - (q.X - p.X) * (y - p.Y)) / length;
            visit(f, std::hypot(x - p.X, y - p.Y), loop.MeasureHeight * loop.MeasureHeight + d * d, term);
        }
    }
}

// Raises FloatError where FieldAtPoint does.
inline double MapTolerance(const CalcSettings& settings, double x, double y)
{
    double sum = 0.0, terms = 0.0, count = 0.0;
    ForEachTerm(settings, x, y, [&](double f, double offset, double r2, double term) {
        sum += std::fabs(f) * (4.0 * offset / r2 + 2.0 / std::sqrt(r2)) + 32.0 * std::fabs(term);
        terms += std::fabs(term);
        count += 1.0;
    });
    return MapToleranceFactor * FloatUlp * (sum + count * terms);
}

} // namespace ferrano::maptest
