#include "core/FieldComputation.h"

#include "RandomModel.h"
#include "core/FloatError.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

namespace ferrano {
namespace {

CalcSettings Defaults()
{
    CalcSettings settings;
    SetDefaults(settings, "");
    return settings;
}

double ShownAt(const CalcSettings& settings, double x, double y)
{
    return ShownMilliamperes(FieldAtPoint(settings, x, y).Field);
}

std::vector<std::int32_t> Row(const GridResult& result, const CalcSettings& settings, int row)
{
    const auto first = result.Values.begin() + static_cast<std::ptrdiff_t>(row) * settings.ResultsX;
    return {first, first + settings.ResultsX};
}

FloatFault FaultOf(const std::function<void()>& computation)
{
    try {
        computation();
    } catch (const FloatError& error) {
        return error.fault();
    }
    ADD_FAILURE() << "no floating-point fault";
    return FloatFault::InvalidOperation;
}

// ---- One point ------------------------------------------------------------

TEST(FieldAtPoint, CentreOfTheDefaultLoop)
{
    const PointField field = FieldAtPoint(Defaults(), 5, 6);
    // Reference value to six decimals; the tolerance is half its last digit.
    EXPECT_NEAR(field.Field, 0.077984, 5e-7);
    EXPECT_DOUBLE_EQ(field.Wire1, 44.0);
    EXPECT_EQ(field.Wire2, 0.0);
}

struct PointRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const PointRow& row) { return out << row.name; }
    std::function<void(CalcSettings&)> change;
    double x, y;
    double shown; // mA/m
};

class PointResults : public testing::TestWithParam<PointRow> {};

TEST_P(PointResults, RoundToTheShownValue)
{
    CalcSettings settings = Defaults();
    GetParam().change(settings);
    EXPECT_EQ(ShownAt(settings, GetParam().x, GetParam().y), GetParam().shown);
}

void TwoLoops(CalcSettings& s)
{
    s.TwoLoops = true;
}

INSTANTIATE_TEST_SUITE_P(
    FieldAtPoint, PointResults,
    testing::Values(
        PointRow{"Centre", [](CalcSettings&) {}, 5, 6, 78}, PointRow{"TwoLoopsAdd", TwoLoops, 5, 6, 156},
        PointRow{"TwoLoopsInQuadrature", [](CalcSettings& s) { s.TwoLoops = s.Quadrature = true; }, 5, 6, 110},
        PointRow{"CurrentAndWindings",
                 [](CalcSettings& s) {
                     s.Loops[0].Current = 2;
                     s.Loops[0].Windings = 3;
                 },
                 5, 6, 468},
        // -11.47 mA/m: 0.5 added and cut toward zero gives -10.
        PointRow{"OutsideIsNegative", [](CalcSettings&) {}, 15, 6, -10},
        // Quadrature with one loop takes the magnitude before rounding.
        PointRow{"QuadratureOneLoop", [](CalcSettings& s) { s.Quadrature = true; }, 15, 6, 11},
        // A loop 2 switched off plays no part, whatever it holds.
        PointRow{"Loop2Off", [](CalcSettings& s) { s.Loops[1].Current = 50; }, 5, 6, 78},
        // Reversing the current reverses the sign; -77.98 + 0.5 cut toward
        // zero is -77, not the -78 that rounding to nearest would give.
        PointRow{"ReversedCurrent", [](CalcSettings& s) { s.Loops[0].Current = -1; }, 5, 6, -77},
        // A repeated point is a 0.01 m segment of zero field at the centre.
        PointRow{"RepeatedClosingPoint", [](CalcSettings& s) { StoreAngularPointCount(s.Loops[0], 5); }, 5, 6, 78}),
    [](const testing::TestParamInfo<PointRow>& info) { return std::string(info.param.name); });

TEST(FieldAtPoint, WireLengthCountsWindingsAndZeroSegments)
{
    CalcSettings settings = Defaults();
    settings.Loops[0].Current = 2;
    settings.Loops[0].Windings = 3;
    EXPECT_DOUBLE_EQ(FieldAtPoint(settings, 5, 6).Wire1, 132.0);

    settings = Defaults();
    StoreAngularPointCount(settings.Loops[0], 5); // entries 4 and 5 both (0, 0)
    EXPECT_DOUBLE_EQ(FieldAtPoint(settings, 5, 6).Wire1, 44.01);
}

TEST(FieldAtPoint, AnOpenLoopIsSummedAsItsChain)
{
    CalcSettings settings = Defaults();
    StoreAngularPointCount(settings.Loops[0], 3); // ends at (10, 0)
    double field = 0, wire = 0;
    SumLoop(settings.Loops[0], 5, 6, field, wire);
    EXPECT_DOUBLE_EQ(wire, 34.0);
    EXPECT_LT(std::fabs(field), FieldAtPoint(Defaults(), 5, 6).Field);
}

// A check that shares nothing with the segment formula: a regular polygon of
// many sides is close to a circle, whose field on its axis is
//   H = N I R^2 / (2 (R^2 + z^2)^(3/2))   (A/m).
// The 40-gon inscribed in a 5 m circle, 1.2 m above its centre, lies 0.17 %
// above that, so 0.5 % tells a wrong sign, a lost factor or a wrong power.
TEST(FieldAtPoint, RegularPolygonMatchesTheCircularLoopOnItsAxis)
{
    constexpr double radius = 5.0;
    const double pi = std::acos(-1.0);
    struct Case {
        double current, height;
        std::int32_t windings;
    };
    for (const Case c : {Case{1.0, 1.2, 1}, Case{2.5, 1.2, 3}, Case{-0.8, 3.0, 2}}) {
        SCOPED_TRACE(testing::Message() << c.current << " A, " << c.height << " m, " << c.windings << " windings");
        CalcSettings settings = Defaults();
        LoopSettings& loop = settings.Loops[0];
        loop.Current = c.current;
        loop.MeasureHeight = c.height;
        loop.Windings = c.windings;
        StoreAngularPointCount(loop, MaxAngularPoints);
        // Clockwise, so that a positive current gives a positive field inside.
        for (std::int32_t i = 0; i < MaxAngularPoints; ++i) {
            const double angle = -2.0 * pi * i / MaxAngularPoints;
            loop.AngularPoints[static_cast<std::size_t>(i)] = {radius * std::cos(angle), radius * std::sin(angle)};
        }
        loop.AngularPoints.back() = loop.AngularPoints.front();
        const double circle = c.windings * c.current * radius * radius
                            / (2.0 * std::pow(radius * radius + c.height * c.height, 1.5));
        const double polygon = FieldAtPoint(settings, 0.0, 0.0).Field; // A/m
        EXPECT_NEAR(polygon, circle, 0.005 * std::fabs(circle));
    }
}

// ---- Faults ---------------------------------------------------------------

TEST(FieldAtPoint, FaultsStopWithTheirMessage)
{
    CalcSettings settings = Defaults();
    settings.Loops[0].MeasureHeight = 0;
    // On the line of the first segment (x = 0) r is 0 and the term is 0 / 0.
    EXPECT_EQ(FaultOf([&] { FieldAtPoint(settings, 0, 6); }), FloatFault::InvalidOperation);
    // Beside it by less than the square root of the smallest double, r^2
    // vanishes while d does not: a division by zero.
    EXPECT_EQ(FaultOf([&] { FieldAtPoint(settings, 1e-170, 6); }), FloatFault::DivisionByZero);

    settings = Defaults();
    settings.Loops[0].Current = 1.7e308;
    EXPECT_EQ(FaultOf([&] { FieldAtPoint(settings, 5, 6); }), FloatFault::Overflow);

    EXPECT_STREQ(FloatError(FloatFault::InvalidOperation).what(), "Invalid floating point operation");
    EXPECT_STREQ(FloatError(FloatFault::DivisionByZero).what(), "Floating point division by zero");
    EXPECT_STREQ(FloatError(FloatFault::Overflow).what(), "Floating point overflow");
}

TEST(FieldsAtPoints, IsFieldAtPointUncheckedBitForBit)
{
    // Random models, some at height 0 with points on segments' lines, where
    // FieldAtPoint faults and the unchecked form must not be finite.
    test::RandomModel random{std::mt19937_64(20261213)};
    int faults = 0;
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        CalcSettings settings = random.Settings();
        if (trial % 4 == 0) settings.Loops[0].MeasureHeight = 0;
        std::vector<double> xs, ys;
        for (int k = 0; k < 30; ++k) {
            xs.push_back(random.Uniform(-25, 25));
            ys.push_back(random.Uniform(-25, 25));
        }
        xs.push_back(settings.Loops[0].AngularPoints[1].X); // on a corner
        ys.push_back(settings.Loops[0].AngularPoints[1].Y);
        const std::vector<double> fields = FieldsAtPoints(settings, xs, ys);
        for (std::size_t k = 0; k < xs.size(); ++k) {
            try {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(fields[k]),
                          std::bit_cast<std::uint64_t>(FieldAtPoint(settings, xs[k], ys[k]).Field));
            } catch (const FloatError&) {
                ++faults;
                EXPECT_FALSE(std::isfinite(fields[k])) << "at (" << xs[k] << ", " << ys[k] << ")";
            }
        }
    }
    EXPECT_GT(faults, 0);
    const CalcSettings settings = Defaults();
    const std::vector<double> two{1.0, 2.0}, one{1.0};
    EXPECT_THROW(FieldsAtPoints(settings, two, one), std::invalid_argument);
}

// ---- The grid -------------------------------------------------------------

TEST(ComputeGrid, DefaultGrid)
{
    const CalcSettings settings = Defaults();
    GridResult result;
    ComputeGrid(settings, result);
    ASSERT_EQ(result.Values.size(), 11u * 13u);
    EXPECT_EQ(Row(result, settings, 0), (std::vector<std::int32_t>{10, 44, 41, 36, 34, 33, 34, 36, 41, 44, 10}));
    EXPECT_EQ(result.Values[6 * 11 + 5], 78); // (5, 6): row 6 from the top, column 5
    EXPECT_EQ(result.Maximum, 112);
    EXPECT_DOUBLE_EQ(result.MaximumX, 1);
    EXPECT_DOUBLE_EQ(result.MaximumY, 11);
    // Every edge point lies below the 69 mA/m threshold.
    EXPECT_EQ(result.Minimum, 78);
    EXPECT_DOUBLE_EQ(result.MinimumX, 5);
    EXPECT_DOUBLE_EQ(result.MinimumY, 6);
    EXPECT_EQ(result.WireLength1, 44);
    EXPECT_EQ(result.WireLength2, 0);
}

TEST(ComputeGrid, Levels)
{
    CalcSettings settings = Defaults();
    settings.FieldIntensityInMaPerM = false;
    settings.ShowNegativeValues = true; // plays no part in levels
    GridResult result;
    ComputeGrid(settings, result);
    EXPECT_EQ(Row(result, settings, 0), (std::vector<std::int32_t>{1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}));
    EXPECT_EQ(result.Values[6 * 11 + 5], 4);
    EXPECT_EQ(result.Maximum, 112); // extremes stay in mA/m
}

TEST(ComputeGrid, ReversedGridRunsTheOtherWay)
{
    CalcSettings settings = Defaults();
    settings.StartX = 10;
    settings.StartY = 12;
    settings.FinalX = 0;
    settings.FinalY = 0;
    GridResult result;
    ComputeGrid(settings, result);
    // Row 0 lies at Y = 0 and runs from X = 10 to X = 0: by the loop's
    // symmetry it reads as the default grid's first row.
    EXPECT_EQ(Row(result, settings, 0), (std::vector<std::int32_t>{10, 44, 41, 36, 34, 33, 34, 36, 41, 44, 10}));
    EXPECT_EQ(result.Maximum, 112);
    EXPECT_DOUBLE_EQ(result.MaximumX, 9);
    EXPECT_DOUBLE_EQ(result.MaximumY, 1);
}

struct LineRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const LineRow& row) { return out << row.name; }
    bool milliamperes, negatives, quadrature;
    std::vector<std::int32_t> row;
};

class LineThroughTheLoop : public testing::TestWithParam<LineRow> {};

// From (-5, 6) to (15, 6) in 5 points, two rows that both lie at Y = 6.
TEST_P(LineThroughTheLoop, ShowsEachMode)
{
    CalcSettings settings = Defaults();
    settings.StartX = -5;
    settings.StartY = 6;
    settings.FinalX = 15;
    settings.FinalY = 6;
    settings.ResultsX = 5;
    settings.ResultsY = 2;
    settings.FieldIntensityInMaPerM = GetParam().milliamperes;
    settings.ShowNegativeValues = GetParam().negatives;
    settings.Quadrature = GetParam().quadrature;
    GridResult result;
    ComputeGrid(settings, result);
    EXPECT_EQ(Row(result, settings, 0), GetParam().row);
    EXPECT_EQ(Row(result, settings, 1), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(ComputeGrid, LineThroughTheLoop,
                         testing::Values(LineRow{"Negatives", true, true, false, {-10, 30, 78, 30, -10}},
                                         LineRow{"Magnitudes", true, false, false, {10, 30, 78, 30, 10}},
                                         LineRow{"Levels", false, true, false, {1, 2, 4, 2, 1}},
                                         // Quadrature with one loop: the magnitude before rounding.
                                         LineRow{"QuadratureOneLoop", true, true, true, {11, 30, 78, 30, 11}}),
                         [](const testing::TestParamInfo<LineRow>& info) { return std::string(info.param.name); });

TEST(ComputeGrid, FarGridKeepsTheStartExtremesAndEarlierPositions)
{
    CalcSettings settings = Defaults();
    GridResult result;
    ComputeGrid(settings, result);
    settings.StartX = settings.StartY = 20;
    settings.FinalX = settings.FinalY = 30;
    ComputeGrid(settings, result);
    for (std::int32_t value : result.Values) EXPECT_EQ(value, 0);
    EXPECT_EQ(result.Maximum, 0);
    EXPECT_FALSE(result.HasMinimum);
    EXPECT_FALSE(HasReportMinimum(result));
    // Positions change only with their extreme: still the default grid's.
    EXPECT_DOUBLE_EQ(result.MaximumX, 1);
    EXPECT_DOUBLE_EQ(result.MaximumY, 11);
    EXPECT_DOUBLE_EQ(result.MinimumX, 5);
    EXPECT_DOUBLE_EQ(result.MinimumY, 6);
}

// The minimum is the weakest point above 69 mA/m however strong it is:
// 5000 A puts every point of the default grid far above 10000 mA/m, and of
// equal values the first in grid order holds the position.
TEST(ComputeGrid, MinimumOfAGridAbove10000)
{
    CalcSettings settings = Defaults();
    settings.Loops[0].Current = 5000;
    for (const auto compute : {&ComputeGrid, &ComputeGridPointByPoint}) {
        GridResult result;
        compute(settings, result);
        const auto weakest = std::ranges::min_element(result.Values, {}, [](std::int32_t v) { return std::abs(v); });
        ASSERT_GT(std::abs(*weakest), 10000);
        const auto k = static_cast<int>(weakest - result.Values.begin());
        EXPECT_TRUE(HasReportMinimum(result));
        EXPECT_EQ(result.Minimum, std::abs(*weakest));
        EXPECT_EQ(result.MinimumX, k % settings.ResultsX);
        EXPECT_EQ(result.MinimumY, 12 - k / settings.ResultsX);
        EXPECT_EQ(ReportGeometricMean(result), std::sqrt(result.Maximum * result.Minimum));
    }
}

TEST(ComputeGrid, WireLengthIsCutToTenths)
{
    CalcSettings settings = Defaults();
    StoreAngularPointCount(settings.Loops[0], 5); // 44.01 m
    GridResult result;
    ComputeGrid(settings, result);
    EXPECT_EQ(result.Values[6 * 11 + 5], 78);
    EXPECT_EQ(result.WireLength1, 44.0);

    settings = Defaults();
    settings.TwoLoops = true;
    settings.Loops[1].Windings = 3;
    ComputeGrid(settings, result);
    EXPECT_EQ(result.WireLength2, 132.0);
}

TEST(ComputeGrid, FaultsStopTheWholeGrid)
{
    CalcSettings settings = Defaults();
    settings.Loops[0].MeasureHeight = 0;
    GridResult result;
    // The first point (0, 12) lies on the line of the first segment.
    EXPECT_EQ(FaultOf([&] { ComputeGrid(settings, result); }), FloatFault::InvalidOperation);
    EXPECT_EQ(result.Maximum, 0); // stopped before any point was recorded

    settings = Defaults();
    settings.Loops[0].MeasureHeight = 0;
    settings.StartX = settings.FinalX = 1e-170;
    settings.StartY = settings.FinalY = 6;
    EXPECT_EQ(FaultOf([&] { ComputeGrid(settings, result); }), FloatFault::DivisionByZero);

    settings = Defaults();
    settings.Loops[0].Current = 1.7e308;
    EXPECT_EQ(FaultOf([&] { ComputeGrid(settings, result); }), FloatFault::Overflow);

    // 7.8e9 mA/m does not fit a grid value: an error, never a wrapped number.
    settings = Defaults();
    settings.Loops[0].Current = 1e8;
    EXPECT_EQ(FaultOf([&] { ComputeGrid(settings, result); }), FloatFault::InvalidOperation);
    settings.FieldIntensityInMaPerM = false; // as a level it is simply 9
    ComputeGrid(settings, result);
    EXPECT_EQ(result.Values[0], 9);
}

TEST(ComputeGrid, RefusesAGridBeyondItsCapacity)
{
    CalcSettings settings = Defaults();
    settings.ResultsX = 41;
    GridResult result;
    EXPECT_THROW(ComputeGrid(settings, result), std::invalid_argument);
}

// ---- The fast evaluation against the plain form --------------------------

using test::RandomModel;

void ExpectSameGrid(const GridResult& fast, const GridResult& plain)
{
    EXPECT_EQ(fast.Values, plain.Values);
    EXPECT_EQ(fast.Maximum, plain.Maximum);
    EXPECT_EQ(fast.MaximumX, plain.MaximumX);
    EXPECT_EQ(fast.MaximumY, plain.MaximumY);
    EXPECT_EQ(fast.HasMinimum, plain.HasMinimum);
    EXPECT_EQ(fast.Minimum, plain.Minimum);
    EXPECT_EQ(fast.MinimumX, plain.MinimumX);
    EXPECT_EQ(fast.MinimumY, plain.MinimumY);
    EXPECT_EQ(fast.WireLength1, plain.WireLength1);
    EXPECT_EQ(fast.WireLength2, plain.WireLength2);
}

TEST(ComputeGrid, AgreesWithThePlainFormOnRandomLoops)
{
    RandomModel random{std::mt19937_64(20261212)};
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        const CalcSettings settings = random.Settings();
        GridResult fast, plain;
        ComputeGrid(settings, fast);
        ComputeGridPointByPoint(settings, plain);
        ExpectSameGrid(fast, plain);
    }
}

TEST(ComputeGrid, AgreesWithThePlainFormOnFaults)
{
    // Height 0 with grid points on the lines of the segments: the first
    // fault in grid order decides, as it does point by point.
    CalcSettings settings = Defaults();
    settings.Loops[0].MeasureHeight = 0;
    settings.StartX = 2;
    settings.StartY = 2;
    settings.FinalX = 10;
    settings.FinalY = 20;
    settings.ResultsX = 5;
    settings.ResultsY = 10;
    GridResult fast, plain;
    const FloatFault plainFault = FaultOf([&] { ComputeGridPointByPoint(settings, plain); });
    EXPECT_EQ(FaultOf([&] { ComputeGrid(settings, fast); }), plainFault);
    ExpectSameGrid(fast, plain);
}

} // namespace
} // namespace ferrano
