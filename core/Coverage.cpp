#include "core/Coverage.h"

#include "core/FieldMap.h"
#include "core/FloatError.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ferrano {

namespace {

// Where a fault stops ComputeGrid, the extremes of the grid points that do
// not fault, counted as RecordPoint counts them.
void ExtremesPointByPoint(const CalcSettings& settings, CoverageFigures& figures)
{
    const GridPoints points = GridCoordinates(settings);
    double maximum = 0.0, minimum = NoMinimum;
    for (double y : points.Y) {
        for (double x : points.X) {
            double magnitude;
            try {
                magnitude = std::fabs(ShownMilliamperes(FieldAtPoint(settings, x, y).Field));
            } catch (const FloatError&) {
                continue;
            }
            if (magnitude > maximum) maximum = magnitude;
            if (magnitude > MinimumThreshold && magnitude < minimum) minimum = magnitude;
        }
    }
    figures.Maximum = maximum;
    figures.Minimum = minimum;
}

void GridExtremes(const CalcSettings& settings, CoverageFigures& figures)
{
    GridResult grid;
    try {
        ComputeGrid(settings, grid);
        figures.Maximum = grid.Maximum;
        figures.Minimum = grid.Minimum;
    } catch (const FloatError&) {
        ExtremesPointByPoint(settings, figures);
    }
}

bool Within3dB(double milliamperes)
{
    const double magnitude = std::fabs(milliamperes);
    return magnitude >= ReferenceMilliamperes / std::numbers::sqrt2
        && magnitude <= ReferenceMilliamperes * std::numbers::sqrt2;
}

// The share of the map's defined points within +-3 dB with the field scaled.
double ShareWithin3dB(const FieldMap& map, double scale)
{
    std::size_t defined = 0, within = 0;
    for (float value : map.Values) {
        if (!std::isfinite(value)) continue;
        ++defined;
        if (Within3dB(static_cast<double>(value) * 1000.0 * scale)) ++within;
    }
    return defined == 0 ? 0.0 : static_cast<double>(within) / static_cast<double>(defined);
}

// The smallest defined magnitude of the map in mA/m; none when none is defined.
std::optional<double> LowestMagnitude(const FieldMap& map)
{
    std::optional<double> lowest;
    for (float value : map.Values) {
        if (!std::isfinite(value)) continue;
        const double magnitude = std::fabs(static_cast<double>(value)) * 1000.0;
        if (!lowest || magnitude < *lowest) lowest = magnitude;
    }
    return lowest;
}

// ---- The spill ------------------------------------------------------------

struct Point {
    double X, Y;
};

struct Edge {
    Point P, Q;
};

// The segments of the active loops, in order.
std::vector<Edge> ActiveSegments(const CalcSettings& settings)
{
    std::vector<Edge> segments;
    const int loops = settings.TwoLoops ? 2 : 1;
    for (int l = 0; l < loops; ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        const auto& points = loop.AngularPoints;
        for (std::size_t i = 0; i < static_cast<std::size_t>(loop.AngularPointCount); ++i)
            segments.push_back({{points[i].X, points[i].Y}, {points[i + 1].X, points[i + 1].Y}});
    }
    return segments;
}

double SquaredDistanceToSegment(Point a, const Edge& e)
{
    const double dx = e.Q.X - e.P.X, dy = e.Q.Y - e.P.Y;
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0.0) t = std::clamp(((a.X - e.P.X) * dx + (a.Y - e.P.Y) * dy) / length2, 0.0, 1.0);
    const double ex = a.X - (e.P.X + t * dx), ey = a.Y - (e.P.Y + t * dy);
    return ex * ex + ey * ey;
}

// Even-odd rule over each active loop's polygon, closed from its last entry
// back to its first: inside when inside any of them.
bool InsideAnyLoop(Point a, const CalcSettings& settings)
{
    const int loops = settings.TwoLoops ? 2 : 1;
    for (int l = 0; l < loops; ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        const auto& points = loop.AngularPoints;
        const auto count = static_cast<std::size_t>(loop.AngularPointCount);
        bool inside = false;
        for (std::size_t i = 0; i <= count; ++i) {
            const AngularPoint& p = points[i];
            const AngularPoint& q = i == count ? points[0] : points[i + 1];
            if ((p.Y > a.Y) != (q.Y > a.Y)) {
                const double crossing = p.X + (a.Y - p.Y) / (q.Y - p.Y) * (q.X - p.X);
                if (a.X < crossing) inside = !inside;
            }
        }
        if (inside) return true;
    }
    return false;
}

// The most samples taken along one segment or around one corner, so that
// a loop of absurd size stays bounded in time.
constexpr int MaxSamplesPerPiece = 4000;

int SampleCount(double length)
{
    const double count = std::ceil(length / SpillSampleSpacing);
    if (!(count >= 1.0)) return 1;
    return static_cast<int>(std::min(count, static_cast<double>(MaxSamplesPerPiece)));
}

// A segment's direction and length, for the corners.
struct Direction {
    double X = 0.0, Y = 0.0, Length = 0.0;
};

Direction DirectionOf(const Edge& e)
{
    const double dx = e.Q.X - e.P.X, dy = e.Q.Y - e.P.Y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0) || !std::isfinite(length)) return {};
    return {dx / length, dy / length, length};
}

// Candidate points at `distance` from one loop's outline: both sides of
// every segment, and around every angular point the part of the circle of
// that radius that neither adjacent segment's side covers (beyond the end
// of the segment arriving, before the start of the one leaving). Where an
// adjacent segment is shorter than the distance, or missing, the whole
// circle is taken. The caller keeps the candidates that qualify.
void AddLoopCandidates(const LoopSettings& loop, double distance, std::vector<Point>& candidates)
{
    const auto& points = loop.AngularPoints;
    const auto count = static_cast<std::size_t>(loop.AngularPointCount);
    if (count == 0) return;
    const bool closed = points[count] == points[0];
    std::vector<Direction> directions;
    for (std::size_t i = 0; i < count; ++i) {
        const Edge e{{points[i].X, points[i].Y}, {points[i + 1].X, points[i + 1].Y}};
        const Direction u = DirectionOf(e);
        directions.push_back(u);
        if (u.Length == 0.0) continue;
        const double nx = u.Y * distance, ny = -u.X * distance;
        const int n = SampleCount(u.Length);
        for (int j = 0; j <= n; ++j) {
            const double f = static_cast<double>(j) / n;
            const double x = e.P.X + f * (e.Q.X - e.P.X), y = e.P.Y + f * (e.Q.Y - e.P.Y);
            candidates.push_back({x + nx, y + ny});
            candidates.push_back({x - nx, y - ny});
        }
    }
    const int m = std::max(64, SampleCount(2.0 * std::numbers::pi * distance));
    const std::size_t corners = closed ? count : count + 1;
    for (std::size_t k = 0; k < corners; ++k) {
        const Direction none;
        const Direction& arriving = k > 0 ? directions[k - 1] : closed ? directions[count - 1] : none;
        const Direction& leaving = k < count ? directions[k] : none;
        const bool limitArriving = arriving.Length >= distance, limitLeaving = leaving.Length >= distance;
        for (int j = 0; j < m; ++j) {
            const double angle = 2.0 * std::numbers::pi * j / m;
            const double wx = std::cos(angle), wy = std::sin(angle);
            if (limitArriving && wx * arriving.X + wy * arriving.Y < -1e-9) continue;
            if (limitLeaving && wx * leaving.X + wy * leaving.Y > 1e-9) continue;
            candidates.push_back({points[k].X + distance * wx, points[k].Y + distance * wy});
        }
    }
}

// The combined field (A/m) at every point, as FieldAtPoint computes it, the
// same operations in the same order but unchecked: NaN or infinite where
// FieldAtPoint would fault.
std::vector<double> FieldsAt(const CalcSettings& settings, const std::vector<Point>& points)
{
    const std::size_t count = points.size();
    std::vector<double> xs(count), ys(count), sum(count, 0.0), quadrature(count, 0.0);
    for (std::size_t k = 0; k < count; ++k) {
        xs[k] = points[k].X;
        ys[k] = points[k].Y;
    }
    const int loops = settings.TwoLoops ? 2 : 1;
    for (int l = 0; l < loops; ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        double* field = l == 1 && settings.Quadrature ? quadrature.data() : sum.data();
        const double windings = loop.Windings, current = loop.Current, height = loop.MeasureHeight;
        for (std::size_t i = 0; i < static_cast<std::size_t>(loop.AngularPointCount); ++i) {
            const AngularPoint& p = loop.AngularPoints[i];
            const AngularPoint& q = loop.AngularPoints[i + 1];
            const double dx = q.X - p.X, dy = q.Y - p.Y;
            double length = std::sqrt(dx * dx + dy * dy);
            if (length == 0.0) length = 0.01;
            const double ux = dx / length, uy = dy / length;
            for (std::size_t k = 0; k < count; ++k) {
                const double px = xs[k] - p.X, py = ys[k] - p.Y;
                const double d = uy * px - ux * py;
                const double t = ux * px + uy * py;
                const double r = std::sqrt(height * height + d * d);
                const double r2 = r * r;
                const double s1 = std::sqrt(r2 + t * t);
                const double rest = length - t;
                const double s2 = std::sqrt(r2 + rest * rest);
                field[k] = field[k] + windings * (((t / s1 + rest / s2) * current) * d / (r2 * FourPi));
            }
        }
    }
    if (settings.Quadrature)
        for (std::size_t k = 0; k < count; ++k) sum[k] = std::sqrt(sum[k] * sum[k] + quadrature[k] * quadrature[k]);
    return sum;
}

// The sample points at `distance` outside the active loops.
std::vector<Point> SpillPoints(const CalcSettings& settings, double distance)
{
    std::vector<Point> candidates;
    AddLoopCandidates(settings.Loops[0], distance, candidates);
    if (settings.TwoLoops) AddLoopCandidates(settings.Loops[1], distance, candidates);
    const std::vector<Edge> segments = ActiveSegments(settings);
    double scale = distance;
    for (const Edge& e : segments)
        scale = std::max({scale, std::fabs(e.P.X), std::fabs(e.P.Y), std::fabs(e.Q.X), std::fabs(e.Q.Y)});
    // Offset samples lie at the distance up to rounding.
    const double nearest = distance - 1e-9 * scale;
    const double nearestSquared = nearest * nearest;
    std::vector<Point> kept;
    for (const Point& a : candidates) {
        if (InsideAnyLoop(a, settings)) continue;
        if (std::any_of(segments.begin(), segments.end(),
                        [&](const Edge& e) { return SquaredDistanceToSegment(a, e) < nearestSquared; }))
            continue;
        kept.push_back(a);
    }
    return kept;
}

double Spill(const CalcSettings& settings, double distance)
{
    double highest = 0.0;
    for (double field : FieldsAt(settings, SpillPoints(settings, distance))) {
        const double milliamperes = std::fabs(field) * 1000.0;
        if (std::isfinite(milliamperes)) highest = std::max(highest, milliamperes);
    }
    return highest;
}

} // namespace

CoverageFigures ComputeCoverage(const CalcSettings& settings)
{
    CoverageFigures figures;
    GridExtremes(settings, figures);
    GridResult extremes;
    extremes.Maximum = figures.Maximum;
    extremes.Minimum = figures.Minimum;
    try {
        figures.GeometricMean = ReportGeometricMean(extremes);
        if (const auto adjusted = ReportAdjustedCurrent(settings, figures.GeometricMean))
            figures.AdjustedCurrent = RoundToHundredths(*adjusted);
    } catch (const FloatError&) {
        // Only with absurd currents; the report could not propose one either.
        figures.AdjustedCurrent.reset();
    }

    const MapRaster area{settings.StartX, settings.StartY,    settings.FinalX,
                         settings.FinalY, CoverageRasterSide, CoverageRasterSide};
    const FieldMap map = ComputeFieldMap(settings, area);
    figures.Lowest = LowestMagnitude(map);
    figures.ShareWithin3dB = ShareWithin3dB(map, 1.0);
    if (figures.AdjustedCurrent)
        figures.ShareWithin3dBAdjusted = ShareWithin3dB(map, *figures.AdjustedCurrent / settings.Loops[0].Current);

    figures.SpillAt1m = Spill(settings, 1.0);
    figures.SpillAt3m = Spill(settings, 3.0);
    return figures;
}

bool HasField(const CoverageFigures& figures)
{
    return figures.Maximum > 0.0;
}

std::optional<double> DecibelsRe100(double milliamperesPerMetre)
{
    if (!std::isfinite(milliamperesPerMetre) || milliamperesPerMetre == 0.0) return std::nullopt;
    return 20.0 * std::log10(std::fabs(milliamperesPerMetre) / ReferenceMilliamperes);
}

} // namespace ferrano
