/*
 * Checks the float field map against the double computation of the field. A MapRaster spreads
 * columns and rows evenly from a first point to a last point, both included. ComputeFieldMap
 * evaluates the raster, and ComputeFieldMapAt evaluates given coordinate lists; both refuse bad
 * sizes or non-finite coordinates. Every map value must lie within MapTolerance of FieldAtPoint. A
 * map value is NaN exactly where FieldAtPoint raises a FloatError or the field is not finite. At
 * the report grid's points the map must round to the plain grid's whole mA/m, except next to a
 * rounding boundary. Every vector path and every thread count must give identical bits.
 */
#include "core/FieldMap.h"

#include "MapTolerance.h"
#include "RandomModel.h"
#include "core/FieldComputation.h"
#include "core/FieldMapKernel.h"
#include "core/FloatError.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace ferrano {
namespace {

using maptest::MapTolerance;
using test::RandomModel;

// The settings every test here starts from, produced by SetDefaults.
CalcSettings Defaults()
{
    CalcSettings settings;
    SetDefaults(settings, "");
    return settings;
}

// True when FieldAtPoint raises a FloatError at the point; these are the points where the map must
// hold NaN.
bool Faults(const CalcSettings& settings, double x, double y)
{
    try {
        FieldAtPoint(settings, x, y);
        return false;
    } catch (const FloatError&) {
        return true;
    }
}

// ---- The raster -------------------------------------------------------------

TEST(MapRaster, RunsFromTheFirstToTheLastPointBothIncluded)
{
    // Arguments are first x, first y, last x, last y, columns, rows. X steps by (3.5 + 1.5) / 10 =
    // 0.5, and Y(3) = 2 + 3 × (-6 / 6) = -1.
    const MapRaster raster{-1.5, 2.0, 3.5, -4.0, 11, 7};
    EXPECT_EQ(raster.X(0), -1.5);
    EXPECT_EQ(raster.X(10), 3.5);
    EXPECT_EQ(raster.Y(0), 2.0);
    EXPECT_EQ(raster.Y(6), -4.0);
    EXPECT_DOUBLE_EQ(raster.X(5), 1.0);
    EXPECT_DOUBLE_EQ(raster.Y(3), -1.0);
    // Every step between neighbouring columns equals 0.5 to within rounding, not only the two end
    // points.
    for (int column = 1; column < 11; ++column) EXPECT_NEAR(raster.X(column) - raster.X(column - 1), 0.5, 1e-15);
}

TEST(MapRaster, OnePointPerSideIsTheFirstPoint)
{
    // With one point per side there is no step to take, so the first point is used and the last is
    // ignored.
    const MapRaster raster{1.0, 2.0, 3.0, 4.0, 1, 1};
    EXPECT_EQ(raster.X(0), 1.0);
    EXPECT_EQ(raster.Y(0), 2.0);
}

TEST(ComputeFieldMap, RefusesInvalidRasters)
{
    const CalcSettings settings = Defaults();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Refused in turn: zero columns, zero rows, one side more than MaxMapSide, negative rows, a
    // NaN or infinite end, and finite ends whose span of 3.4e308 exceeds the largest double.
    for (const MapRaster& raster :
         {MapRaster{0, 0, 1, 1, 0, 5}, MapRaster{0, 0, 1, 1, 5, 0}, MapRaster{0, 0, 1, 1, MaxMapSide + 1, 5},
          MapRaster{0, 0, 1, 1, 5, -3}, MapRaster{nan, 0, 1, 1, 5, 5}, MapRaster{0, -inf, 1, 1, 5, 5},
          MapRaster{0, 0, inf, 1, 5, 5}, MapRaster{-1.7e308, 0, 1.7e308, 1, 5, 5}})
        EXPECT_THROW(ComputeFieldMap(settings, raster), std::invalid_argument);
    // An empty list, lists of two, a list holding NaN, and a list one longer than MaxMapSide.
    const std::vector<double> none, some{1.0, 2.0}, bad{1.0, nan}, tooMany(MaxMapSide + 1, 1.0);
    EXPECT_THROW(ComputeFieldMapAt(settings, none, some), std::invalid_argument);
    EXPECT_THROW(ComputeFieldMapAt(settings, some, tooMany), std::invalid_argument);
    EXPECT_THROW(ComputeFieldMapAt(settings, bad, some), std::invalid_argument);
}

TEST(ComputeFieldMap, TakesTheLargestRaster)
{
    CalcSettings settings = Defaults();
    // The point list gets three entries for a count of 2, one more than the count.
    settings.Loops[0].AngularPointCount = 2; // keeps the plain form quick
    settings.Loops[0].AngularPoints.resize(3);
    // A raster at the full MaxMapSide on both sides must be accepted, not refused.
    const FieldMap map = ComputeFieldMap(settings, {-5, -5, 15, 17, MaxMapSide, MaxMapSide});
    EXPECT_EQ(map.Columns, MaxMapSide);
    EXPECT_EQ(map.Rows, MaxMapSide);
    EXPECT_EQ(map.Values.size(), static_cast<std::size_t>(MaxMapSide) * MaxMapSide);
}

TEST(ComputeFieldMap, IsTheMapAtTheRastersPointsRowZeroAtBottom)
{
    CalcSettings settings = Defaults();
    settings.TwoLoops = true;
    settings.Loops[1].MeasureHeight = 0.7;
    settings.Loops[1].Current = -2;
    // A second loop with its own height and a reversed current, so that both loops contribute
    // differently.
    const MapRaster raster{-3, -2, 14, 15, 37, 29};
    const FieldMap map = ComputeFieldMap(settings, raster);
    std::vector<double> xs, ys;
    for (int column = 0; column < raster.Columns; ++column) xs.push_back(raster.X(column));
    for (int row = 0; row < raster.Rows; ++row) ys.push_back(raster.Y(row));
    // The raster's own coordinates fed through ComputeFieldMapAt must give exactly equal values.
    const FieldMap at = ComputeFieldMapAt(settings, xs, ys);
    ASSERT_EQ(map.Columns, 37);
    ASSERT_EQ(map.Rows, 29);
    for (std::size_t k = 0; k < map.Values.size(); ++k) EXPECT_EQ(map.Values[k], at.Values[k]) << k;
    // At takes (column, row). Row 0 is the raster's first y, -2, so rows climb toward y = 15.
    EXPECT_NEAR(map.At(0, 0), FieldAtPoint(settings, -3, -2).Field, MapTolerance(settings, -3, -2));
    EXPECT_NEAR(map.At(36, 28), FieldAtPoint(settings, 14, 15).Field, MapTolerance(settings, 14, 15));
}

// ---- Against the report's grid ----------------------------------------------

// The map at the report grid's points shows the same whole mA/m as the plain
// form of the grid. The one allowance: a point whose double field lies within
// the map's float tolerance of a rounding boundary (1000 H + 0.5 an integer)
// may show 1 mA/m apart; no such point may differ by more.
void ExpectReportGrid(CalcSettings settings, int& boundaryCases)
{
    // Forces signed mA/m so that the grid's values compare directly with ShownMilliamperes of the
    // map.
    settings.FieldIntensityInMaPerM = true;
    settings.ShowNegativeValues = true;
    GridResult plain;
    ComputeGridPointByPoint(settings, plain);
    // One X per grid column and one Y per grid row; the lengths are checked next.
    const GridPoints points = GridCoordinates(settings);
    ASSERT_EQ(points.X.size(), static_cast<std::size_t>(settings.ResultsX));
    ASSERT_EQ(points.Y.size(), static_cast<std::size_t>(settings.ResultsY));
    const FieldMap map = ComputeFieldMapAt(settings, points.X, points.Y);
    for (int row = 0; row < settings.ResultsY; ++row) {
        for (int column = 0; column < settings.ResultsX; ++column) {
            const double x = points.X[static_cast<std::size_t>(column)], y = points.Y[static_cast<std::size_t>(row)];
            const double shown = ShownMilliamperes(map.At(column, row));
            // The plain grid stores rows one after another, each ResultsX values long.
            const double expected =
                plain.Values[static_cast<std::size_t>(row) * static_cast<std::size_t>(settings.ResultsX)
                             + static_cast<std::size_t>(column)];
            if (shown == expected) continue;
            // The distance of 1000 H + 0.5 from its nearest integer is how close the exact double
            // field lies to a rounding boundary. For example, 1000 H = 77.5 sits on one.
            const double exact = 1000.0 * FieldAtPoint(settings, x, y).Field + 0.5;
            const double fromBoundary = std::fabs(exact - std::round(exact));
            // A mismatch is allowed only as a 1 mA/m step, and only within the map's tolerance
            // scaled from A/m to mA/m.
            EXPECT_TRUE(std::fabs(shown - expected) == 1.0 && fromBoundary <= 1000.0 * MapTolerance(settings, x, y))
                << "at (" << x << ", " << y << "): map " << shown << ", grid " << expected;
            ++boundaryCases;
        }
    }
}

// Each fixed setup keeps the changes of the one before it, so the last has windings, a reversed
// current, a second loop and quadrature.
TEST(ComputeFieldMapAt, ShowsTheReportGridsValuesAtItsPoints)
{
    int boundaryCases = 0;
    CalcSettings settings = Defaults();
    ExpectReportGrid(settings, boundaryCases);
    settings.Loops[0].Windings = 3;
    settings.Loops[0].Current = -0.8;
    ExpectReportGrid(settings, boundaryCases);
    settings.TwoLoops = true;
    settings.Loops[1].AngularPoints = {{5, 0}, {5, 12}, {15, 12}, {15, 0}, {5, 0}};
    ExpectReportGrid(settings, boundaryCases);
    settings.Quadrature = true;
    settings.StartX = -2;
    settings.FinalX = 17;
    // 40 per side, the largest report grid that ComputeGrid accepts.
    settings.ResultsX = 40;
    settings.ResultsY = 40;
    ExpectReportGrid(settings, boundaryCases);

    RandomModel random{std::mt19937_64(4711)};
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        ExpectReportGrid(random.SignedMilliamperes(), boundaryCases);
    }
    // Records how many points fell on a boundary, so the count appears in the test's output.
    RecordProperty("boundary_cases", boundaryCases);
}

// ---- Undefined points ---------------------------------------------------------

TEST(ComputeFieldMapAt, IsUndefinedWhereTheTermFaults)
{
    CalcSettings settings = Defaults();
    settings.Loops[0].MeasureHeight = 0;
    // The default rectangle's sides lie on x = 0, x = 10, y = 0 and y = 12.
    const std::vector<double> xs{-1, 0, 2.5, 5, 10, 11}, ys{-2, 0, 6, 12, 13.5};
    FieldMap map;
    // The map must not throw where FieldAtPoint does; it marks those points instead.
    ASSERT_NO_THROW(map = ComputeFieldMapAt(settings, xs, ys));
    int undefined = 0;
    for (int row = 0; row < map.Rows; ++row) {
        for (int column = 0; column < map.Columns; ++column) {
            const double x = xs[static_cast<std::size_t>(column)], y = ys[static_cast<std::size_t>(row)];
            const bool onALine = x == 0 || x == 10 || y == 0 || y == 12;
            EXPECT_EQ(Faults(settings, x, y), onALine);
            if (onALine) {
                EXPECT_TRUE(std::isnan(map.At(column, row))) << x << ", " << y;
                ++undefined;
            } else {
                EXPECT_NEAR(map.At(column, row), FieldAtPoint(settings, x, y).Field, MapTolerance(settings, x, y));
            }
        }
    }
    // Two of the six x values lie on a side, in all 5 rows, and two of the five y values do, in
    // all 6 columns. The 4 crossings are counted twice: 10 + 12 - 4 = 18.
    EXPECT_EQ(undefined, 2 * 5 + 2 * 6 - 4);
}

TEST(ComputeFieldMap, IsUndefinedOnSecondLoopsLinesAndEverywhereForAPointSegmentAtHeightZero)
{
    CalcSettings settings = Defaults();
    settings.TwoLoops = true;
    settings.Loops[1].MeasureHeight = 0;
    // Nine points from -2 to 14 give steps of exactly 2, so the x == 0 and y == 12 tests below
    // compare exact values.
    const FieldMap map = ComputeFieldMap(settings, {-2, -2, 14, 14, 9, 9}); // steps of 2, exact
    for (int row = 0; row < map.Rows; ++row)
        for (int column = 0; column < map.Columns; ++column) {
            const double x = -2 + 2 * column, y = -2 + 2 * row;
            EXPECT_EQ(std::isnan(map.At(column, row)), x == 0 || x == 10 || y == 0 || y == 12) << x << ", " << y;
        }

    // A segment of two equal points at height 0: its term is 0/0 everywhere.
    settings.TwoLoops = false;
    settings.Loops[0].MeasureHeight = 0;
    // Point 1 equals point 0, so the first segment has zero length.
    settings.Loops[0].AngularPoints[1] = settings.Loops[0].AngularPoints[0];
    const FieldMap everywhere = ComputeFieldMap(settings, {-2.5, -2.5, 12.5, 14.5, 16, 12});
    // One undefined term makes the whole sum undefined, so every point is NaN, even points far
    // from the segment.
    for (float value : everywhere.Values) EXPECT_TRUE(std::isnan(value));
}

TEST(ComputeFieldMap, IsUndefinedWhereTheFieldIsNotFinite)
{
    CalcSettings settings = Defaults();
    // A current of 1e300 A with 1000 windings gives a field that is not finite anywhere in this
    // raster.
    settings.Loops[0].Current = 1e300;
    settings.Loops[0].Windings = 1000;
    const FieldMap map = ComputeFieldMap(settings, {1, 1, 9, 11, 5, 5});
    for (float value : map.Values) EXPECT_TRUE(std::isnan(value));
}

// ---- Random models ----------------------------------------------------------------

TEST(ComputeFieldMap, AgreesWithFieldAtPointOnRandomModels)
{
    RandomModel random{std::mt19937_64(20260101)};
    double worst = 0.0; // in units of the tolerance
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE(trial);
        const CalcSettings settings = random.SignedMilliamperes();
        // Random end points, 1 to 41 columns and 1 to 23 rows, covering single-point sides and
        // reversed directions.
        const MapRaster raster{random.Uniform(-25, 25), random.Uniform(-25, 25), random.Uniform(-25, 25),
                               random.Uniform(-25, 25), random.Integer(1, 41),   random.Integer(1, 23)};
        const FieldMap map = ComputeFieldMap(settings, raster);
        for (int row = 0; row < raster.Rows; ++row) {
            for (int column = 0; column < raster.Columns; ++column) {
                const double x = raster.X(column), y = raster.Y(row);
                const double expected = FieldAtPoint(settings, x, y).Field;
                const double tolerance = MapTolerance(settings, x, y);
                const double value = map.At(column, row);
                // Stops the trial at the first point outside the tolerance, so one bad model does
                // not flood the log.
                ASSERT_NEAR(value, expected, tolerance) << "at (" << x << ", " << y << ")";
                worst = std::max(worst, std::fabs(value - expected) / tolerance);
            }
        }
    }
    // The largest error seen, as a fraction of the tolerance.
    RecordProperty("worst_share_of_tolerance", std::to_string(worst));
}

// ---- Vector paths and threads ---------------------------------------------------------

std::vector<std::uint32_t> Bits(const FieldMap& map)
{
    // Comparing bit patterns lets NaN match NaN and tells minus zero apart from plus zero.
    std::vector<std::uint32_t> bits;
    for (float value : map.Values) bits.push_back(std::bit_cast<std::uint32_t>(value));
    return bits;
}

TEST(ComputeFieldMapWith, EveryPathAndThreadCountGivesTheSameBits)
{
    using mapkernel::VectorPath;
    RandomModel random{std::mt19937_64(31337)};
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        CalcSettings settings = random.SignedMilliamperes();
        // At height 0, points on a segment's line become NaN, so those bits are compared as well.
        if (trial % 4 == 0) settings.Loops[0].MeasureHeight = 0; // with undefined points
        std::vector<double> xs, ys;
        // Odd column counts leave remainders after every vector width.
        for (int column = random.Integer(1, 77); column > 0; --column) xs.push_back(random.Uniform(-25, 25));
        for (int row = random.Integer(1, 19); row > 0; --row) ys.push_back(random.Uniform(-25, 25));
        // An extra column on the vertical line through the first corner, which is undefined when
        // the height is 0.
        xs.push_back(settings.Loops[0].AngularPoints[0].X); // on a segment's line
        // The baseline path on one thread is the reference for every other path and thread count.
        const auto reference = Bits(mapkernel::ComputeFieldMapWith(settings, xs, ys, VectorPath::Baseline, 1));
        for (VectorPath path : {VectorPath::Baseline, VectorPath::Avx2, VectorPath::Avx512}) {
            // Paths the processor lacks are skipped here; the next test checks that they are
            // refused.
            if (!mapkernel::Supports(path)) continue;
            for (int threads : {1, 2, 3})
                EXPECT_EQ(Bits(mapkernel::ComputeFieldMapWith(settings, xs, ys, path, threads)), reference)
                    << mapkernel::PathName(path) << ", " << threads << " threads";
        }
        // The public entry point must choose a path whose bits match the reference.
        EXPECT_EQ(Bits(ComputeFieldMapAt(settings, xs, ys)), reference);
    }
}

TEST(ComputeFieldMapWith, RefusesAPathTheProcessorLacks)
{
    using mapkernel::VectorPath;
    const CalcSettings settings = Defaults();
    const std::vector<double> xs{1.0}, ys{1.0};
    for (VectorPath path : {VectorPath::Avx2, VectorPath::Avx512}) {
        // Only a missing path is tried, so on a processor with both paths this loop checks
        // nothing.
        if (!mapkernel::Supports(path)) {
            EXPECT_THROW(mapkernel::ComputeFieldMapWith(settings, xs, ys, path, 1), std::invalid_argument);
        }
    }
    EXPECT_TRUE(mapkernel::Supports(VectorPath::Baseline));
    // Whatever BestPath picks must be a path the processor supports.
    EXPECT_TRUE(mapkernel::Supports(mapkernel::BestPath()));
}

} // namespace
} // namespace ferrano
