#include "core/Coverage.h"

#include "RandomModel.h"
#include "core/FieldComputation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ferrano {
namespace {

CalcSettings WithLoop(std::vector<AngularPoint> points)
{
    CalcSettings settings;
    SetDefaults(settings, "");
    settings.Loops[0].AngularPointCount = static_cast<std::int32_t>(points.size()) - 1;
    settings.Loops[0].AngularPoints = std::move(points);
    return settings;
}

double Magnitude(const CalcSettings& settings, double x, double y)
{
    return std::fabs(FieldAtPoint(settings, x, y).Field) * 1000.0;
}

TEST(Spill, FindsThePeakWhereTwoOffsetsCross)
{
    // A 10 m square with a V cut into its top down to (5, 3.85). Inside the
    // V the 3 m curve ends where the offsets of the two arms cross, on the
    // V's axis, and the field peaks there, 3 m from both wires. Sampling
    // the offsets every 5 cm found 27.67 mA/m there, 1.2 % low.
    const double apexY = 3.85;
    const CalcSettings settings = WithLoop({{0, 0}, {0, 10}, {5, apexY}, {10, 10}, {10, 0}, {0, 0}});
    // The point on x = 5 at 3 m from the arm's line through (5, apexY) and
    // (0, 10): 5 (y - apexY) / |arm| = 3.
    const double armLength = std::hypot(5.0, 10.0 - apexY);
    const double crossingY = apexY + 3.0 * armLength / 5.0;
    const double peak = Magnitude(settings, 5, crossingY);
    // Along either offset, away from the crossing, the field falls.
    EXPECT_LT(Magnitude(settings, 5 - 0.05 * 5 / armLength, crossingY + 0.05 * (10 - apexY) / armLength), peak);

    const CoverageFigures figures = ComputeCoverage(settings);
    EXPECT_NEAR(figures.SpillAt3m, peak, 1e-6 * peak);
}

// ---- Against a much finer sampling ---------------------------------------------

struct Segment {
    AngularPoint P, Q;
};

std::vector<Segment> Segments(const CalcSettings& settings)
{
    std::vector<Segment> segments;
    for (int l = 0; l < (settings.TwoLoops ? 2 : 1); ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        for (std::size_t i = 0; i < static_cast<std::size_t>(loop.AngularPointCount); ++i)
            segments.push_back({loop.AngularPoints[i], loop.AngularPoints[i + 1]});
    }
    return segments;
}

double DistanceToSegment(double x, double y, const Segment& s)
{
    const double dx = s.Q.X - s.P.X, dy = s.Q.Y - s.P.Y, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((x - s.P.X) * dx + (y - s.P.Y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(x - s.P.X - t * dx, y - s.P.Y - t * dy);
}

// Even-odd rule, each polygon closed back to its first point.
bool InsideALoop(const CalcSettings& settings, double x, double y)
{
    for (int l = 0; l < (settings.TwoLoops ? 2 : 1); ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        const auto& p = loop.AngularPoints;
        const auto n = static_cast<std::size_t>(loop.AngularPointCount);
        bool inside = false;
        for (std::size_t i = 0, j = n; i <= n; j = i++)
            if ((p[i].Y > y) != (p[j].Y > y) && x < p[i].X + (y - p[i].Y) / (p[j].Y - p[i].Y) * (p[j].X - p[i].X))
                inside = !inside;
        if (inside) return true;
    }
    return false;
}

// The highest field on the curve at `distance`, sampled every `spacing`:
// both offsets of every segment and the whole circle around every angular
// point, keeping the points outside every loop and no nearer than the
// distance to any wire. Every point where the curve can lie is on one of
// them; the filter leaves the curve.
double FinelySampledSpill(const CalcSettings& settings, double distance, double spacing)
{
    const std::vector<Segment> segments = Segments(settings);
    std::vector<double> xs, ys;
    const auto consider = [&](double x, double y) {
        if (InsideALoop(settings, x, y)) return;
        for (const Segment& s : segments)
            if (DistanceToSegment(x, y, s) < distance * (1 - 1e-9)) return;
        xs.push_back(x);
        ys.push_back(y);
    };
    for (const Segment& s : segments) {
        const double length = std::hypot(s.Q.X - s.P.X, s.Q.Y - s.P.Y);
        if (length == 0) continue;
        const double nx = (s.Q.Y - s.P.Y) / length * distance, ny = -(s.Q.X - s.P.X) / length * distance;
        const int steps = static_cast<int>(std::ceil(length / spacing));
        for (int j = 0; j <= steps; ++j) {
            const double x = s.P.X + (s.Q.X - s.P.X) * j / steps, y = s.P.Y + (s.Q.Y - s.P.Y) * j / steps;
            consider(x + nx, y + ny);
            consider(x - nx, y - ny);
        }
    }
    const int around = static_cast<int>(std::ceil(2 * std::numbers::pi * distance / spacing));
    for (const Segment& s : segments)
        for (const AngularPoint& corner : {s.P, s.Q})
            for (int j = 0; j < around; ++j) {
                const double angle = 2 * std::numbers::pi * j / around;
                consider(corner.X + distance * std::cos(angle), corner.Y + distance * std::sin(angle));
            }
    double highest = 0.0;
    for (double field : FieldsAtPoints(settings, xs, ys)) highest = std::max(highest, std::fabs(field) * 1000.0);
    return highest;
}

TEST(Spill, IsTheMaximumOfAMuchFinerSamplingOnRandomPolygons)
{
    // Loops of 3 to 8 angular points keep the fine sampling quick. The
    // spill is never below the finer sampling (it finds each peak, where
    // the sampling only comes near) and not above it by more than the
    // sampling can miss at 2 mm spacing (the spill's points lie on the
    // curve, so it cannot exceed the true maximum).
    test::RandomModel random{std::mt19937_64(20261213)};
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(trial);
        CalcSettings settings = random.SignedMilliamperes();
        for (LoopSettings& loop : settings.Loops) {
            loop.AngularPointCount = std::min(loop.AngularPointCount, random.Integer(3, 8));
            loop.AngularPoints.resize(static_cast<std::size_t>(loop.AngularPointCount) + 1);
            if (random.Integer(0, 3) != 0) loop.AngularPoints.back() = loop.AngularPoints.front();
        }
        const CoverageFigures figures = ComputeCoverage(settings);
        for (const auto& [distance, spill] : {std::pair{1.0, figures.SpillAt1m}, std::pair{3.0, figures.SpillAt3m}}) {
            SCOPED_TRACE(distance);
            const double fine = FinelySampledSpill(settings, distance, 0.002);
            // 1e-9 mA/m more for layouts whose field cancels to rounding
            // noise.
            EXPECT_GE(spill, fine * (1 - 1e-9) - 1e-9);
            EXPECT_LE(spill, fine * 1.002 + 1e-9);
        }
    }
}

} // namespace
} // namespace ferrano
