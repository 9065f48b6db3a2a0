#include "core/Coverage.h"

#include "core/CheckedMath.h"
#include "core/FieldMap.h"
#include "core/FloatError.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ferrano {

namespace {

// The report aims the geometric mean at this (mA/m).
constexpr std::int64_t TargetMean = 100;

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

// ---- The spill ------------------------------------------------------------

struct Point {
    double X, Y;
};

struct Edge {
    Point P, Q;
};

// The segments of the active loops, and their polygons' edges (each polygon
// closed from its last entry back to its first).
struct Outlines {
    std::vector<Edge> Segments;
    std::vector<Edge> PolygonEdges;
};

Outlines ActiveOutlines(const CalcSettings& settings)
{
    Outlines outlines;
    const int loops = settings.TwoLoops ? 2 : 1;
    for (int l = 0; l < loops; ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        const auto& points = loop.AngularPoints;
        const auto count = static_cast<std::size_t>(loop.AngularPointCount);
        for (std::size_t i = 0; i < count; ++i) {
            const Edge edge{{points[i].X, points[i].Y}, {points[i + 1].X, points[i + 1].Y}};
            outlines.Segments.push_back(edge);
            outlines.PolygonEdges.push_back(edge);
        }
        if (count > 0 && !(points[count] == points[0]))
            outlines.PolygonEdges.push_back({{points[count].X, points[count].Y}, {points[0].X, points[0].Y}});
    }
    return outlines;
}

double DistanceToSegment(Point a, const Edge& e)
{
    const double dx = e.Q.X - e.P.X, dy = e.Q.Y - e.P.Y;
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0.0) t = std::clamp(((a.X - e.P.X) * dx + (a.Y - e.P.Y) * dy) / length2, 0.0, 1.0);
    return std::hypot(a.X - (e.P.X + t * dx), a.Y - (e.P.Y + t * dy));
}

// Even-odd rule over the polygon edges of the active loops: inside when
// inside any of them (two overlapping loops are counted per loop).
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

// Candidate points at `distance` from the outlines, both sides of every
// segment and all around every corner; the caller keeps the ones outside.
std::vector<Point> CandidatePoints(const Outlines& outlines, double distance)
{
    std::vector<Point> candidates;
    for (const Edge& e : outlines.Segments) {
        const double dx = e.Q.X - e.P.X, dy = e.Q.Y - e.P.Y;
        const double length = std::hypot(dx, dy);
        if (length > 0.0 && std::isfinite(length)) {
            const double nx = dy / length * distance, ny = -dx / length * distance;
            const int n = SampleCount(length);
            for (int j = 0; j <= n; ++j) {
                const double f = static_cast<double>(j) / n;
                const double x = e.P.X + f * dx, y = e.P.Y + f * dy;
                candidates.push_back({x + nx, y + ny});
                candidates.push_back({x - nx, y - ny});
            }
        }
        const int m = std::max(32, SampleCount(2.0 * std::numbers::pi * distance));
        for (const Point& corner : {e.P, e.Q}) {
            for (int j = 0; j < m; ++j) {
                const double angle = 2.0 * std::numbers::pi * j / m;
                candidates.push_back({corner.X + distance * std::cos(angle), corner.Y + distance * std::sin(angle)});
            }
        }
    }
    return candidates;
}

double Spill(const CalcSettings& settings, const Outlines& outlines, double distance)
{
    double scale = distance;
    for (const Edge& e : outlines.Segments)
        scale = std::max({scale, std::fabs(e.P.X), std::fabs(e.P.Y), std::fabs(e.Q.X), std::fabs(e.Q.Y)});
    // Offset samples lie at the distance up to rounding.
    const double nearest = distance - 1e-9 * scale;
    double highest = 0.0;
    for (const Point& a : CandidatePoints(outlines, distance)) {
        if (InsideAnyLoop(a, settings)) continue;
        bool tooNear = false;
        for (const Edge& e : outlines.Segments)
            if (DistanceToSegment(a, e) < nearest) {
                tooNear = true;
                break;
            }
        if (tooNear) continue;
        try {
            const double field = std::fabs(FieldAtPoint(settings, a.X, a.Y).Field) * 1000.0;
            if (std::isfinite(field)) highest = std::max(highest, field);
        } catch (const FloatError&) {
        }
    }
    return highest;
}

} // namespace

double ReportGeometricMean(const GridResult& grid)
{
    const double mean = checked::Sqrt(checked::Mul(std::fabs(grid.Maximum), std::fabs(grid.Minimum)));
    return mean == 0.0 ? 1.0 : mean;
}

std::optional<double> ReportAdjustedCurrent(const CalcSettings& settings, double mean)
{
    // With no current there is nothing to adjust: every value would be 0,
    // and the scale between the currents 0/0.
    const double current = settings.Loops[0].Current;
    if (settings.TwoLoops || RoundHalfEven64(mean) == TargetMean || current == 0.0) return std::nullopt;
    return checked::Div(checked::Mul(current, static_cast<double>(TargetMean)), mean);
}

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

    const MapRaster area{settings.StartX, settings.StartY, settings.FinalX, settings.FinalY,
                         CoverageRasterSide, CoverageRasterSide};
    const FieldMap map = ComputeFieldMap(settings, area);
    figures.ShareWithin3dB = ShareWithin3dB(map, 1.0);
    if (figures.AdjustedCurrent)
        figures.ShareWithin3dBAdjusted = ShareWithin3dB(map, *figures.AdjustedCurrent / settings.Loops[0].Current);

    const Outlines outlines = ActiveOutlines(settings);
    figures.SpillAt1m = Spill(settings, outlines, 1.0);
    figures.SpillAt3m = Spill(settings, outlines, 3.0);
    return figures;
}

std::optional<double> DecibelsRe100(double milliamperesPerMetre)
{
    if (!std::isfinite(milliamperesPerMetre) || milliamperesPerMetre == 0.0) return std::nullopt;
    return 20.0 * std::log10(std::fabs(milliamperesPerMetre) / ReferenceMilliamperes);
}

} // namespace ferrano
