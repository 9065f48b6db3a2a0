#pragma once

// Internal to core: the one definition of a segment's geometry, its field
// term, the loop check and the combination of loops, shared by every way the
// field is evaluated (the checked point-by-point form, the grid's sweep, the
// float field map and the unchecked evaluation at many points). The formula
// and its symbols are described in FieldComputation.h.
//
// The forms differ only in their arithmetic, passed in as a policy: Checked
// raises FloatError at the first fault, Unchecked lets NaN and infinity
// through for its caller to test. Each operation stays where it is written,
// so a form built on the same policy gives the same bits.
//
// Two arrangements of the term exist, and both are here:
//   published:     W I d (t / s1 + (L - t) / s2) / (4pi r^2), r = sqrt(h^2 + d^2)
//                  (r squared again, as the published results have it);
//   one division:  W I / 4pi d (t s2 + (L - t) s1) / (r^2 s1 s2),
//                  for the wide paths, where the divisions bound the speed.

#include "core/CheckedMath.h"
#include "core/FieldComputation.h"
#include "core/LoopModel.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace ferrano::terms {

// A segment of two equal points counts as this long (m), with no direction.
inline constexpr double ZeroSegmentLength = 0.01;

// Raises std::invalid_argument unless the loop's point list holds its
// AngularPointCount + 1 entries and the count is within the capacity.
inline void RequireValidLoop(const LoopSettings& loop)
{
    if (loop.AngularPointCount < 0 || loop.AngularPointCount > MaxAngularPoints
        || loop.AngularPoints.size() < static_cast<std::size_t>(loop.AngularPointCount) + 1)
        throw std::invalid_argument("loop has no valid angular point list");
}

// Loop 2 counts only with TwoLoops.
inline int ActiveLoopCount(const CalcSettings& settings)
{
    return settings.TwoLoops ? 2 : 1;
}

// With quadrature, loop 2 is summed apart from loop 1, to be combined by
// CombineLoops; otherwise both go into one sum.
inline bool SumsApart(const CalcSettings& settings, int loopIndex)
{
    return loopIndex == 1 && settings.Quadrature;
}

// W I / 4pi of one loop, for the one-division term.
inline double LoopFactor(const LoopSettings& loop)
{
    return static_cast<double>(loop.Windings) * loop.Current / FourPi;
}

struct Checked {
    static double Add(double a, double b) { return checked::Add(a, b); }
    static double Sub(double a, double b) { return checked::Sub(a, b); }
    static double Mul(double a, double b) { return checked::Mul(a, b); }
    static double Div(double a, double b) { return checked::Div(a, b); }
    static double Sqrt(double a) { return checked::Sqrt(a); }
};

struct Unchecked {
    template <typename T>
    [[gnu::always_inline]] static T Add(T a, T b)
    {
        return a + b;
    }
    template <typename T>
    [[gnu::always_inline]] static T Sub(T a, T b)
    {
        return a - b;
    }
    template <typename T>
    [[gnu::always_inline]] static T Mul(T a, T b)
    {
        return a * b;
    }
    template <typename T>
    [[gnu::always_inline]] static T Div(T a, T b)
    {
        return a / b;
    }
    template <typename T>
    [[gnu::always_inline]] static T Sqrt(T a)
    {
        return std::sqrt(a);
    }
};

// Start, length and direction of one segment from P to Q.
struct Segment {
    double StartX, StartY; // P
    double Length;         // L (m), ZeroSegmentLength where P = Q
    double UnitX, UnitY;   // (Q - P) / L
};

template <typename Ops>
Segment MakeSegment(const AngularPoint& p, const AngularPoint& q)
{
    const double dx = Ops::Sub(q.X, p.X);
    const double dy = Ops::Sub(q.Y, p.Y);
    double length = Ops::Sqrt(Ops::Add(Ops::Mul(dx, dx), Ops::Mul(dy, dy)));
    if (length == 0.0) length = ZeroSegmentLength;
    return {p.X, p.Y, length, Ops::Div(dx, length), Ops::Div(dy, length)};
}

// Where a measure point lies relative to a segment's line, from its offset
// (px, py) from the segment's start: d signed, positive to the right of
// P -> Q, and t the foot of the perpendicular measured from P.
template <typename T>
struct Foot {
    T Across, Along; // d, t
};

template <typename Ops, typename T>
[[gnu::always_inline]] inline Foot<T> FootOf(T unitX, T unitY, T px, T py)
{
    return {Ops::Sub(Ops::Mul(unitY, px), Ops::Mul(unitX, py)), Ops::Add(Ops::Mul(unitX, px), Ops::Mul(unitY, py))};
}

// One segment's field (A/m) at (x, y) for one winding, published form.
template <typename Ops>
double PublishedTerm(const Segment& s, double current, double height, double x, double y)
{
    const Foot<double> foot = FootOf<Ops>(s.UnitX, s.UnitY, Ops::Sub(x, s.StartX), Ops::Sub(y, s.StartY));
    const double d = foot.Across, t = foot.Along;
    const double r = Ops::Sqrt(Ops::Add(Ops::Mul(height, height), Ops::Mul(d, d)));
    const double r2 = Ops::Mul(r, r);
    const double s1 = Ops::Sqrt(Ops::Add(r2, Ops::Mul(t, t)));
    const double rest = Ops::Sub(s.Length, t);
    const double s2 = Ops::Sqrt(Ops::Add(r2, Ops::Mul(rest, rest)));
    const double numerator = Ops::Mul(Ops::Mul(Ops::Add(Ops::Div(t, s1), Ops::Div(rest, s2)), current), d);
    return Ops::Div(numerator, Ops::Mul(r2, FourPi));
}

// One segment's field (A/m) for all windings, one-division form, unchecked:
// factor is LoopFactor, s1 and s2 the distances from the measure point to
// the segment's ends, however the caller has them.
template <typename T>
[[gnu::always_inline]] inline T OneDivisionTerm(T factor, T heightSquared, T length, Foot<T> foot, T s1, T s2)
{
    const T d = foot.Across, t = foot.Along;
    const T r2 = heightSquared + d * d;
    const T rest = length - t;
    return factor * d * (t * s2 + rest * s1) / (r2 * s1 * s2);
}

// The distances from the measure point to a segment's ends for the
// one-division term: sqrt(r^2 + t^2) and sqrt(r^2 + (L - t)^2).
template <typename T>
struct EndDistances {
    T S1, S2;
};

template <typename T>
[[gnu::always_inline]] inline EndDistances<T> EndDistancesOf(T heightSquared, T length, Foot<T> foot)
{
    const T r2 = heightSquared + foot.Across * foot.Across;
    const T rest = length - foot.Along;
    return {std::sqrt(r2 + foot.Along * foot.Along), std::sqrt(r2 + rest * rest)};
}

// The loops' sums combined: the plain sum, or with quadrature (also with one
// loop, then its magnitude) sqrt(sum^2 + quadratureSum^2).
template <typename Ops, typename T>
[[gnu::always_inline]] inline T CombineLoops(bool quadrature, T sum, T quadratureSum)
{
    if (!quadrature) return sum;
    return Ops::Sqrt(Ops::Add(Ops::Mul(sum, sum), Ops::Mul(quadratureSum, quadratureSum)));
}

// Adds one loop's field at (x, y) to field (A/m) and its wire to wire (m):
// segment by segment in order, Windings times each term and each length.
template <typename Ops>
void SumLoopWith(const LoopSettings& loop, double x, double y, double& field, double& wire)
{
    RequireValidLoop(loop);
    const double windings = loop.Windings;
    for (std::int32_t i = 0; i < loop.AngularPointCount; ++i) {
        const Segment segment = MakeSegment<Ops>(loop.AngularPoints[i], loop.AngularPoints[i + 1]);
        field = Ops::Add(field,
                         Ops::Mul(windings, PublishedTerm<Ops>(segment, loop.Current, loop.MeasureHeight, x, y)));
        wire = Ops::Add(wire, Ops::Mul(windings, segment.Length));
    }
}

// The active loops' combined field at (x, y) and their wires.
template <typename Ops>
PointField ActiveLoopsField(const CalcSettings& settings, double x, double y)
{
    PointField result;
    double quadratureSum = 0.0;
    SumLoopWith<Ops>(settings.Loops[0], x, y, result.Field, result.Wire1);
    if (settings.TwoLoops)
        SumLoopWith<Ops>(settings.Loops[1], x, y, SumsApart(settings, 1) ? quadratureSum : result.Field, result.Wire2);
    result.Field = CombineLoops<Ops>(settings.Quadrature, result.Field, quadratureSum);
    return result;
}

} // namespace ferrano::terms
