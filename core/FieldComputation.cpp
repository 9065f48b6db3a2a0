#include "core/FieldComputation.h"

#include "core/CheckedMath.h"
#include "core/FieldTerms.h"
#include "core/Rounding.h"

#include <cmath>
#include <stdexcept>

namespace ferrano {

using checked::Add;
using checked::Div;
using checked::Mul;
using checked::Sqrt;
using checked::Sub;

namespace {

using terms::Checked;
using terms::RequireValidLoop;
using terms::Unchecked;

double LoopWireLength(const LoopSettings& loop)
{
    const double windings = loop.Windings;
    double wire = 0.0;
    for (std::int32_t i = 0; i < loop.AngularPointCount; ++i)
        wire = Add(wire,
                   Mul(windings, terms::MakeSegment<Checked>(loop.AngularPoints[i], loop.AngularPoints[i + 1]).Length));
    return wire;
}

double Step(double span, std::int32_t count)
{
    return Div(span, static_cast<double>(count - 1));
}

// The measure points of a grid in grid order: row 0 at FinalY down to the
// row at StartY, each row from StartX to FinalX. Both co-ordinates are
// carried forward by repeated addition and subtraction of the step, as the
// published results were, never recomputed from the start point. Both forms
// of the grid take their points from here, so they visit the same points,
// bit for bit, in the same order; each operation is checked where it is
// taken, so a fault in the walk itself stops the plain form at the point it
// is met.
class GridWalk {
public:
    explicit GridWalk(const CalcSettings& settings)
        : m_settings(settings), m_spanX(Sub(settings.FinalX, settings.StartX)),
          m_spanY(Sub(settings.FinalY, settings.StartY))
    {
    }

    // Calls visit(k, x, y) for every grid point, k counting from 0.
    template <typename Visit>
    void ForEachPoint(Visit&& visit) const
    {
        std::size_t k = 0;
        double y = Add(Add(m_settings.StartY, m_spanY), Step(m_spanY, m_settings.ResultsY));
        for (std::int32_t row = 0; row < m_settings.ResultsY; ++row) {
            double x = Sub(m_settings.StartX, Step(m_spanX, m_settings.ResultsX));
            y = Sub(y, Step(m_spanY, m_settings.ResultsY));
            for (std::int32_t column = 0; column < m_settings.ResultsX; ++column) {
                x = Add(Step(m_spanX, m_settings.ResultsX), x);
                visit(k++, x, y);
            }
        }
    }

private:
    const CalcSettings& m_settings;
    double m_spanX, m_spanY;
};

void StartGrid(const CalcSettings& settings, GridResult& result)
{
    result.Values.assign(static_cast<std::size_t>(settings.ResultsX) * settings.ResultsY, 0);
    StartExtremes(result);
}

// Rounds one point's field to whole mA/m, updates the extremes and stores
// the display value at entry k.
void RecordPoint(const CalcSettings& settings, GridResult& result, std::size_t k, double x, double y,
                 const PointField& field)
{
    const double value = ShownMilliamperes(field.Field);
    result.WireLength1 = TruncateToTenths(field.Wire1);
    result.WireLength2 = TruncateToTenths(field.Wire2);
    const double magnitude = std::fabs(value);
    RecordExtremes(result, magnitude, x, y);
    double display;
    if (settings.FieldIntensityInMaPerM) {
        display = settings.ShowNegativeValues ? value : magnitude;
    } else {
        // Steps of 20 mA/m rounded half up; 9 covers 170 mA/m and above.
        display = std::fmin(AddHalfAndTruncate(magnitude / 20.0), 9.0);
    }
    result.Values[k] = ToInt32(display);
}

// ---- The fast evaluation ------------------------------------------------
//
// The whole grid is summed segment by segment across all points at once, in
// a loop the compiler vectorises, with the term rearranged to one division
// (terms::OneDivisionTerm). Each point still sums its segments in the published order. It is used only
// where it provably agrees with the plain form on faults: with every input
// of sane magnitude and a measure height that is not vanishingly small,
// r^2 >= h^2 > 0 bounds every divisor away from zero and every intermediate
// far below overflow, so neither form can fault. A measure height of 0 (a
// point on a segment's line then faults) takes the plain form, and so does
// a grid whose sums come out non-finite, which cannot happen but would be
// caught.
//
// Why two forms: the plain form, every operation checked in the published
// order, defines which fault stops a grid and where; checking every step
// costs about twelve times the sweep's time. What they share, and so cannot
// differ in: the grid points and their order (GridWalk), the wire lengths
// (the same segment lengths summed in the same order), the rounding to mA/m,
// the extremes and the display values (RecordPoint), and the segments'
// geometry and the combination of loops (FieldTerms.h). Only the segment
// term is arranged differently, so a sum may differ in its last bits; the whole
// mA/m shown hide that, and a test compares both forms on random loops.

// The report aims the geometric mean at this (mA/m).
constexpr std::int64_t TargetMean = 100;

// Loops and grids beyond these magnitudes (m, A, windings) take the plain form.
constexpr double FastRangeLimit = 1e9;
// Measure heights below this (m) take the plain form.
constexpr double FastMinimumHeight = 1e-100;

bool WithinFastRange(double value)
{
    return std::fabs(value) <= FastRangeLimit;
}

bool LoopWithinFastRange(const LoopSettings& loop)
{
    if (!WithinFastRange(loop.Current) || !WithinFastRange(loop.MeasureHeight)
        || std::fabs(loop.MeasureHeight) < FastMinimumHeight || !WithinFastRange(loop.Windings))
        return false;
    for (std::int32_t i = 0; i <= loop.AngularPointCount; ++i)
        if (!WithinFastRange(loop.AngularPoints[i].X) || !WithinFastRange(loop.AngularPoints[i].Y)) return false;
    return true;
}

bool GridWithinFastRange(const CalcSettings& settings)
{
    return WithinFastRange(settings.StartX) && WithinFastRange(settings.StartY) && WithinFastRange(settings.FinalX)
        && WithinFastRange(settings.FinalY) && LoopWithinFastRange(settings.Loops[0])
        && (!settings.TwoLoops || LoopWithinFastRange(settings.Loops[1]));
}

void AccumulateLoop(const LoopSettings& loop, const std::vector<double>& xs, const std::vector<double>& ys,
                    std::vector<double>& sums)
{
    const double heightSquared = loop.MeasureHeight * loop.MeasureHeight;
    const double factor = terms::LoopFactor(loop);
    const std::size_t count = sums.size();
    const double* x = xs.data();
    const double* y = ys.data();
    double* sum = sums.data();
    for (std::int32_t i = 0; i < loop.AngularPointCount; ++i) {
        const terms::Segment s = terms::MakeSegment<Checked>(loop.AngularPoints[i], loop.AngularPoints[i + 1]);
        for (std::size_t k = 0; k < count; ++k) {
            const terms::Foot<double> foot = terms::FootOf<Unchecked>(s.UnitX, s.UnitY, x[k] - s.StartX,
                                                                      y[k] - s.StartY);
            const terms::EndDistances<double> ends = terms::EndDistancesOf(heightSquared, s.Length, foot);
            sum[k] += terms::OneDivisionTerm(factor, heightSquared, s.Length, foot, ends.S1, ends.S2);
        }
    }
}

bool AllFinite(const std::vector<double>& values)
{
    bool finite = true;
    for (double value : values) finite &= std::isfinite(value);
    return finite;
}

// Sums every grid point in one sweep; false when the plain form must decide.
bool TryFastGrid(const CalcSettings& settings, GridResult& result)
{
    if (!GridWithinFastRange(settings)) return false;
    const std::size_t count = static_cast<std::size_t>(settings.ResultsX) * settings.ResultsY;
    std::vector<double> xs(count), ys(count);
    // Cannot fault within the fast range.
    GridWalk(settings).ForEachPoint([&](std::size_t k, double x, double y) {
        xs[k] = x;
        ys[k] = y;
    });
    std::vector<double> sums(count, 0.0), quadratureSums(count, 0.0);
    AccumulateLoop(settings.Loops[0], xs, ys, sums);
    if (settings.TwoLoops)
        AccumulateLoop(settings.Loops[1], xs, ys, terms::SumsApart(settings, 1) ? quadratureSums : sums);
    if (!AllFinite(sums) || !AllFinite(quadratureSums)) return false;

    const double wire1 = LoopWireLength(settings.Loops[0]);
    const double wire2 = settings.TwoLoops ? LoopWireLength(settings.Loops[1]) : 0.0;
    StartGrid(settings, result);
    for (std::size_t k = 0; k < count; ++k) {
        const PointField field{
            terms::CombineLoops<Checked>(settings.Quadrature, sums[k], quadratureSums[k]), wire1, wire2};
        RecordPoint(settings, result, k, xs[k], ys[k], field);
    }
    return true;
}

} // namespace

void RequireValidGrid(const CalcSettings& settings)
{
    const auto inRange = [](std::int32_t count) { return count >= MinResults && count <= MaxResults; };
    if (!inRange(settings.ResultsX) || !inRange(settings.ResultsY))
        throw std::invalid_argument("grid needs 2 to 40 results per axis");
}

GridPoints GridCoordinates(const CalcSettings& settings)
{
    RequireValidGrid(settings);
    GridPoints points;
    points.X.reserve(static_cast<std::size_t>(settings.ResultsX));
    points.Y.reserve(static_cast<std::size_t>(settings.ResultsY));
    // Every row walks the same x from StartX, so row 0's are every row's.
    GridWalk(settings).ForEachPoint([&](std::size_t k, double x, double y) {
        if (k < static_cast<std::size_t>(settings.ResultsX)) points.X.push_back(x);
        if (k % static_cast<std::size_t>(settings.ResultsX) == 0) points.Y.push_back(y);
    });
    return points;
}

double ShownMilliamperes(double amperesPerMetre)
{
    return AddHalfAndTruncate(Mul(amperesPerMetre, 1000.0));
}

void SumLoop(const LoopSettings& loop, double x, double y, double& field, double& wire)
{
    terms::SumLoopWith<Checked>(loop, x, y, field, wire);
}

PointField FieldAtPoint(const CalcSettings& settings, double x, double y)
{
    return terms::ActiveLoopsField<Checked>(settings, x, y);
}

std::vector<double> FieldsAtPoints(const CalcSettings& settings, std::span<const double> xs, std::span<const double> ys)
{
    if (xs.size() != ys.size()) throw std::invalid_argument("as many x as y co-ordinates are needed");
    // Segment by segment across every point, so that each segment is set up
    // once; each point still sums its terms in order, as SumLoopWith does.
    const std::size_t count = xs.size();
    std::vector<double> sum(count, 0.0), quadratureSum(count, 0.0);
    for (int l = 0; l < terms::ActiveLoopCount(settings); ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        RequireValidLoop(loop);
        double* field = terms::SumsApart(settings, l) ? quadratureSum.data() : sum.data();
        const double windings = loop.Windings;
        for (std::int32_t i = 0; i < loop.AngularPointCount; ++i) {
            const terms::Segment segment = terms::MakeSegment<Unchecked>(loop.AngularPoints[i],
                                                                         loop.AngularPoints[i + 1]);
            for (std::size_t k = 0; k < count; ++k)
                field[k] += windings
                          * terms::PublishedTerm<Unchecked>(segment, loop.Current, loop.MeasureHeight, xs[k], ys[k]);
        }
    }
    for (std::size_t k = 0; k < count; ++k)
        sum[k] = terms::CombineLoops<Unchecked>(settings.Quadrature, sum[k], quadratureSum[k]);
    return sum;
}

void StartExtremes(GridResult& result)
{
    result.Maximum = 0.0;
    result.HasMinimum = false;
    result.Minimum = 0.0;
}

void RecordExtremes(GridResult& result, double magnitude, double x, double y)
{
    if (magnitude > result.Maximum) {
        result.Maximum = magnitude;
        result.MaximumX = RoundToTenths(x);
        result.MaximumY = RoundToTenths(y);
    }
    if (magnitude > MinimumThreshold && (!result.HasMinimum || magnitude < result.Minimum)) {
        result.HasMinimum = true;
        result.Minimum = magnitude;
        result.MinimumX = RoundToTenths(x);
        result.MinimumY = RoundToTenths(y);
    }
}

bool HasReportMinimum(const GridResult& grid)
{
    return grid.HasMinimum;
}

double ReportGeometricMean(const GridResult& grid)
{
    if (!HasReportMinimum(grid)) return std::fabs(grid.Maximum);
    return checked::Sqrt(checked::Mul(std::fabs(grid.Maximum), std::fabs(grid.Minimum)));
}

std::optional<double> ReportAdjustedCurrent(const CalcSettings& settings, double mean)
{
    // With no current, or no field, there is nothing to scale: every value
    // would stay 0.
    const double current = settings.Loops[0].Current;
    if (settings.TwoLoops || mean == 0.0 || current == 0.0 || RoundHalfEven64(mean) == TargetMean) return std::nullopt;
    return checked::Div(checked::Mul(current, static_cast<double>(TargetMean)), mean);
}

void ComputeGridPointByPoint(const CalcSettings& settings, GridResult& result)
{
    RequireValidGrid(settings);
    const GridWalk walk(settings);
    StartGrid(settings, result);
    walk.ForEachPoint([&](std::size_t k, double x, double y) {
        RecordPoint(settings, result, k, x, y, FieldAtPoint(settings, x, y));
    });
}

void ComputeGrid(const CalcSettings& settings, GridResult& result)
{
    RequireValidGrid(settings);
    RequireValidLoop(settings.Loops[0]);
    if (settings.TwoLoops) RequireValidLoop(settings.Loops[1]);
    if (!TryFastGrid(settings, result)) ComputeGridPointByPoint(settings, result);
}

} // namespace ferrano
