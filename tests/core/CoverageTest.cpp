#include "core/Coverage.h"

#include "MapTolerance.h"
#include "RandomModel.h"
#include "core/FieldComputation.h"
#include "core/FieldMap.h"
#include "core/FloatError.h"
#include "core/Rounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace ferrano {
namespace {

using test::RandomModel;

CalcSettings Defaults()
{
    CalcSettings settings;
    SetDefaults(settings, "");
    return settings;
}

void Square(LoopSettings& loop, double left, double bottom, double side)
{
    loop.AngularPointCount = 4;
    // Clockwise, so that a positive current gives a positive field inside.
    loop.AngularPoints = {
        {left, bottom}, {left, bottom + side}, {left + side, bottom + side}, {left + side, bottom}, {left, bottom}};
}

// ---- As the report counts them ----------------------------------------------

TEST(ComputeCoverage, DefaultModelAsTheReportShowsIt)
{
    const CoverageFigures figures = ComputeCoverage(Defaults());
    // The report: minimum 78, maximum 112, geometric mean 93 (sqrt(78 x 112)
    // = 93.47), set the current to 1.07 A.
    EXPECT_EQ(figures.Minimum, 78.0);
    EXPECT_EQ(figures.Maximum, 112.0);
    EXPECT_DOUBLE_EQ(figures.GeometricMean, std::sqrt(78.0 * 112.0));
    EXPECT_EQ(RoundHalfEven64(figures.GeometricMean), 93);
    ASSERT_TRUE(figures.AdjustedCurrent.has_value());
    EXPECT_DOUBLE_EQ(*figures.AdjustedCurrent, 1.07);
    ASSERT_TRUE(figures.ShareWithin3dBAdjusted.has_value());
}

// The true lowest field of the area, whatever its value: on the walls of
// the default room (the wire runs along them) far below the report's
// minimum, which counts only values above 69 mA/m.
TEST(ComputeCoverage, LowestIsTheSmallestFieldOverTheWholeArea)
{
    const CalcSettings settings = Defaults();
    const CoverageFigures figures = ComputeCoverage(settings);
    ASSERT_TRUE(figures.Lowest.has_value());
    double lowest = std::numeric_limits<double>::infinity();
    for (int row = 0; row < CoverageRasterSide; ++row)
        for (int column = 0; column < CoverageRasterSide; ++column) {
            const double x = std::lerp(settings.StartX, settings.FinalX, column / (CoverageRasterSide - 1.0));
            const double y = std::lerp(settings.StartY, settings.FinalY, row / (CoverageRasterSide - 1.0));
            lowest = std::min(lowest, std::fabs(FieldAtPoint(settings, x, y).Field) * 1000.0);
        }
    EXPECT_NEAR(*figures.Lowest, lowest, lowest * 1e-4);
    EXPECT_LT(*figures.Lowest, 60.0);
    EXPECT_GT(figures.Minimum, 69.0);
    EXPECT_TRUE(HasField(figures));

    // No current: no field, and the lowest is 0.
    CalcSettings silent = settings;
    silent.Loops[0].Current = 0.0;
    const CoverageFigures none = ComputeCoverage(silent);
    EXPECT_FALSE(HasField(none));
    EXPECT_EQ(none.Lowest, 0.0);
}

TEST(ComputeCoverage, ExtremesAreTheGridsOnRandomModels)
{
    RandomModel random{std::mt19937_64(77)};
    for (int trial = 0; trial < 30; ++trial) {
        SCOPED_TRACE(trial);
        CalcSettings settings = random.SignedMilliamperes();
        GridResult grid;
        ComputeGrid(settings, grid);
        const CoverageFigures figures = ComputeCoverage(settings);
        EXPECT_EQ(figures.Maximum, grid.Maximum);
        EXPECT_EQ(figures.HasReportMinimum, HasReportMinimum(grid));
        EXPECT_EQ(figures.Minimum, grid.Minimum);
        EXPECT_EQ(figures.GeometricMean, ReportGeometricMean(grid));
        const auto adjusted = ReportAdjustedCurrent(settings, figures.GeometricMean);
        EXPECT_EQ(figures.AdjustedCurrent.has_value(), adjusted.has_value());
        EXPECT_EQ(figures.ShareWithin3dBAdjusted.has_value(), adjusted.has_value());
        if (adjusted) {
            EXPECT_EQ(*figures.AdjustedCurrent, RoundToHundredths(*adjusted));
        }
    }
}

TEST(ComputeCoverage, NoAdjustedCurrentWhereTheReportProposesNone)
{
    CalcSettings settings = Defaults();
    settings.TwoLoops = true;
    EXPECT_FALSE(ComputeCoverage(settings).AdjustedCurrent.has_value());
    EXPECT_FALSE(ComputeCoverage(settings).ShareWithin3dBAdjusted.has_value());

    settings = Defaults();
    settings.Loops[0].Current = 0;
    const CoverageFigures none = ComputeCoverage(settings);
    EXPECT_FALSE(none.AdjustedCurrent.has_value());
    EXPECT_EQ(none.Maximum, 0.0);
    EXPECT_FALSE(none.HasReportMinimum);
    EXPECT_EQ(none.GeometricMean, 0.0); // no field: the maximum, 0, stands in
    EXPECT_EQ(none.ShareWithin3dB, 0.0);
    EXPECT_EQ(none.SpillAt1m, 0.0);

    // 1.07 A brings the mean to sqrt(83 x 120) = 99.8, which rounds to 100.
    settings = Defaults();
    settings.Loops[0].Current = 1.07;
    const CoverageFigures adjusted = ComputeCoverage(settings);
    EXPECT_EQ(RoundHalfEven64(adjusted.GeometricMean), 100);
    EXPECT_FALSE(adjusted.AdjustedCurrent.has_value());
}

TEST(ComputeCoverage, LeavesOutGridPointsThatFault)
{
    // Height 0: the grid points on the rectangle's sides fault, so the report
    // cannot be made; the coverage takes the others.
    CalcSettings settings = Defaults();
    settings.Loops[0].MeasureHeight = 0;
    GridResult grid;
    EXPECT_THROW(ComputeGrid(settings, grid), FloatError);
    CoverageFigures figures;
    ASSERT_NO_THROW(figures = ComputeCoverage(settings));
    double maximum = 0.0, minimum = std::numeric_limits<double>::infinity();
    for (int row = 1; row < 12; ++row)
        for (int column = 1; column < 10; ++column) {
            const double shown = std::fabs(ShownMilliamperes(FieldAtPoint(settings, column, row).Field));
            maximum = std::max(maximum, shown);
            if (shown > MinimumThreshold) minimum = std::min(minimum, shown);
        }
    EXPECT_EQ(figures.Maximum, maximum);
    EXPECT_TRUE(figures.HasReportMinimum);
    EXPECT_EQ(figures.Minimum, minimum);
    EXPECT_GT(figures.SpillAt1m, 0.0);
}

// Every grid point far above 10000 mA/m: the minimum, its mean and the
// proposal are the report's, both where the grid is computed whole and
// where a fault at a wire (height 0) makes the figures go point by point.
TEST(ComputeCoverage, StrongFieldHasTheReportsMinimum)
{
    CalcSettings settings = Defaults();
    settings.Loops[0].Current = 5000;
    GridResult grid;
    ComputeGrid(settings, grid);
    ASSERT_GT(grid.Minimum, 10000.0);
    const CoverageFigures figures = ComputeCoverage(settings);
    EXPECT_TRUE(figures.HasReportMinimum);
    EXPECT_EQ(figures.Minimum, grid.Minimum);
    EXPECT_DOUBLE_EQ(figures.GeometricMean, std::sqrt(grid.Maximum * grid.Minimum));
    ASSERT_TRUE(figures.AdjustedCurrent.has_value());
    EXPECT_EQ(*figures.AdjustedCurrent, RoundToHundredths(5000 * 100 / figures.GeometricMean));

    settings.Loops[0].MeasureHeight = 0;
    ASSERT_THROW(ComputeGrid(settings, grid), FloatError);
    double minimum = std::numeric_limits<double>::infinity();
    for (int row = 1; row < 12; ++row)
        for (int column = 1; column < 10; ++column)
            minimum = std::min(minimum, std::fabs(ShownMilliamperes(FieldAtPoint(settings, column, row).Field)));
    ASSERT_GT(minimum, 10000.0);
    const CoverageFigures faulting = ComputeCoverage(settings);
    EXPECT_TRUE(faulting.HasReportMinimum);
    EXPECT_EQ(faulting.Minimum, minimum);
}

TEST(ComputeCoverage, RefusesAnInvalidGrid)
{
    CalcSettings settings = Defaults();
    settings.ResultsX = 1;
    EXPECT_THROW(ComputeCoverage(settings), std::invalid_argument);
}

// ---- Within +-3 dB ------------------------------------------------------------------

// A large square with a small listening area at its centre, the current set
// so that the centre is at `milliamperes`: over the area the field varies by
// far less than 1 %.
CalcSettings NearlyUniform(double milliamperes)
{
    CalcSettings settings = Defaults();
    Square(settings.Loops[0], -50, -50, 100);
    settings.Loops[0].Current = 1.0;
    settings.Loops[0].Current = milliamperes / 1000.0 / FieldAtPoint(settings, 0, 0).Field;
    settings.StartX = -0.5;
    settings.StartY = -0.5;
    settings.FinalX = 0.5;
    settings.FinalY = 0.5;
    return settings;
}

TEST(ComputeCoverage, ShareIsOneWhereTheWholeAreaIsNear100)
{
    const CoverageFigures figures = ComputeCoverage(NearlyUniform(100.0));
    EXPECT_EQ(figures.ShareWithin3dB, 1.0);
    EXPECT_FALSE(figures.AdjustedCurrent.has_value()); // the mean is 100 already
}

TEST(ComputeCoverage, ShareAtTheAdjustedCurrent)
{
    // 50 mA/m everywhere: nothing within 3 dB, and no point above 69 mA/m,
    // so the maximum stands in for the mean and the report proposes twice
    // the current, which takes the area to 100 mA/m.
    const CoverageFigures low = ComputeCoverage(NearlyUniform(50.0));
    EXPECT_EQ(low.ShareWithin3dB, 0.0);
    EXPECT_FALSE(low.HasReportMinimum);
    ASSERT_TRUE(low.ShareWithin3dBAdjusted.has_value());
    EXPECT_EQ(*low.ShareWithin3dBAdjusted, 1.0);

    // 125 mA/m (+1.9 dB): within; the report proposes 100 / 125 of the
    // current, which gives 100 mA/m: still within.
    const CoverageFigures high = ComputeCoverage(NearlyUniform(125.0));
    EXPECT_EQ(high.ShareWithin3dB, 1.0);
    ASSERT_TRUE(high.ShareWithin3dBAdjusted.has_value());
    EXPECT_EQ(*high.ShareWithin3dBAdjusted, 1.0);

    // 150 mA/m (+3.5 dB): outside, and inside once adjusted.
    const CoverageFigures higher = ComputeCoverage(NearlyUniform(150.0));
    EXPECT_EQ(higher.ShareWithin3dB, 0.0);
    ASSERT_TRUE(higher.ShareWithin3dBAdjusted.has_value());
    EXPECT_EQ(*higher.ShareWithin3dBAdjusted, 1.0);
}

// The share counted in double precision with FieldAtPoint on the same raster.
double DoubleShare(const CalcSettings& settings, double scale)
{
    const MapRaster raster{
        settings.StartX, settings.StartY, settings.FinalX, settings.FinalY, CoverageRasterSide, CoverageRasterSide};
    std::size_t defined = 0, within = 0;
    for (int row = 0; row < raster.Rows; ++row)
        for (int column = 0; column < raster.Columns; ++column) {
            double field;
            try {
                field = std::fabs(FieldAtPoint(settings, raster.X(column), raster.Y(row)).Field) * 1000.0 * scale;
            } catch (const FloatError&) {
                continue;
            }
            ++defined;
            within += field >= 100.0 / std::numbers::sqrt2 && field <= 100.0 * std::numbers::sqrt2;
        }
    return defined == 0 ? 0.0 : static_cast<double>(within) / static_cast<double>(defined);
}

// Single precision changes the shares by at most 0.1 percentage point.
void ExpectShareAsInDouble(const CalcSettings& settings)
{
    const CoverageFigures figures = ComputeCoverage(settings);
    EXPECT_NEAR(figures.ShareWithin3dB, DoubleShare(settings, 1.0), 0.001);
    if (figures.AdjustedCurrent) {
        EXPECT_NEAR(*figures.ShareWithin3dBAdjusted,
                    DoubleShare(settings, *figures.AdjustedCurrent / settings.Loops[0].Current), 0.001);
    }
}

TEST(ComputeCoverage, SharesInSinglePrecisionAreThoseInDouble)
{
    CalcSettings settings = Defaults();
    ExpectShareAsInDouble(settings);
    settings.Loops[0].MeasureHeight = 0; // with undefined points left out
    ExpectShareAsInDouble(settings);
    settings = Defaults();
    settings.TwoLoops = true;
    settings.Loops[1].AngularPoints = {{5, 0}, {5, 12}, {15, 12}, {15, 0}, {5, 0}};
    settings.Loops[0].Current = settings.Loops[1].Current = 0.6;
    settings.FinalX = 15;
    ExpectShareAsInDouble(settings);
    settings.Quadrature = true;
    ExpectShareAsInDouble(settings);
    RandomModel random{std::mt19937_64(99)};
    for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE(trial);
        ExpectShareAsInDouble(random.SignedMilliamperes());
    }
}

// ---- Decibels ---------------------------------------------------------------------

TEST(DecibelsRe100, IsTwentyLogOfTheRatio)
{
    EXPECT_DOUBLE_EQ(*DecibelsRe100(100.0), 0.0);
    EXPECT_DOUBLE_EQ(*DecibelsRe100(1000.0), 20.0);
    EXPECT_DOUBLE_EQ(*DecibelsRe100(-10.0), -20.0);
    EXPECT_NEAR(*DecibelsRe100(100.0 * std::numbers::sqrt2), 3.0103, 1e-4);
    EXPECT_FALSE(DecibelsRe100(0.0).has_value());
    EXPECT_FALSE(DecibelsRe100(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(DecibelsRe100(std::numeric_limits<double>::infinity()).has_value());
}

// ---- The spill -------------------------------------------------------------------------

CalcSettings CentredSquare()
{
    CalcSettings settings = Defaults();
    Square(settings.Loops[0], -5, -5, 10);
    settings.StartX = -5;
    settings.StartY = -5;
    settings.FinalX = 5;
    settings.FinalY = 5;
    return settings;
}

double Magnitude(const CalcSettings& settings, double x, double y)
{
    return std::fabs(FieldAtPoint(settings, x, y).Field) * 1000.0;
}

// The highest field on the rounded square at `distance` outside the centred
// square, sampled independently: four sides and four quarter circles.
double SquareRingMaximum(const CalcSettings& settings, double distance)
{
    double highest = 0.0;
    for (int j = 0; j <= 1000; ++j) {
        const double along = -5 + 10.0 * j / 1000;
        for (const auto& [x, y] : {std::pair{along, 5 + distance}, std::pair{along, -5 - distance},
                                   std::pair{5 + distance, along}, std::pair{-5 - distance, along}})
            highest = std::max(highest, Magnitude(settings, x, y));
        const double angle = std::numbers::pi / 2 * j / 1000;
        const double c = distance * std::cos(angle), s = distance * std::sin(angle);
        for (const auto& [x, y] :
             {std::pair{5 + c, 5 + s}, std::pair{-5 - c, 5 + s}, std::pair{5 + c, -5 - s}, std::pair{-5 - c, -5 - s}})
            highest = std::max(highest, Magnitude(settings, x, y));
    }
    return highest;
}

TEST(ComputeCoverage, SpillOfASquareLoop)
{
    const CalcSettings settings = CentredSquare();
    const CoverageFigures figures = ComputeCoverage(settings);
    EXPECT_GT(figures.SpillAt1m, 0.0);
    EXPECT_LT(figures.SpillAt3m, figures.SpillAt1m);
    // Sampled where the independent sampling finds the highest value, to
    // within the sampling's spacing.
    EXPECT_NEAR(figures.SpillAt1m, SquareRingMaximum(settings, 1.0), 0.002 * figures.SpillAt1m);
    EXPECT_NEAR(figures.SpillAt3m, SquareRingMaximum(settings, 3.0), 0.002 * figures.SpillAt3m);
    // At least the field 1 m outside the middle of a side, which is sampled.
    EXPECT_GE(figures.SpillAt1m, Magnitude(settings, 0, 6) * (1 - 1e-6));
    // Inside, 1 m from the same side, the field is higher (the other sides
    // add to it there): it is not counted.
    EXPECT_GT(Magnitude(settings, 0, 4), 1.2 * figures.SpillAt1m);
}

TEST(ComputeCoverage, SpillCountsOnlyPointsOutsideEveryLoop)
{
    // A second, strong loop inside the first and more than 3 m from its
    // sides: its own 1 m and 3 m curves lie inside loop 1, so they are not
    // counted, and the spill is taken on loop 1's curves alone.
    CalcSettings settings = CentredSquare();
    Square(settings.Loops[0], -10, -10, 20);
    settings.TwoLoops = true;
    Square(settings.Loops[1], -2, -2, 4);
    settings.Loops[1].Windings = 20;
    const CoverageFigures figures = ComputeCoverage(settings);
    double onCurve = 0.0; // loop 1's 1 m curve, sides and corners
    for (int j = 0; j <= 2000; ++j) {
        const double along = -10 + 20.0 * j / 2000;
        onCurve = std::max({onCurve, Magnitude(settings, along, 11), Magnitude(settings, along, -11),
                            Magnitude(settings, 11, along), Magnitude(settings, -11, along)});
        const double angle = std::numbers::pi / 2 * j / 2000;
        const double c = std::cos(angle), s = std::sin(angle);
        onCurve = std::max({onCurve, Magnitude(settings, 10 + c, 10 + s), Magnitude(settings, -10 - c, 10 + s),
                            Magnitude(settings, 10 + c, -10 - s), Magnitude(settings, -10 - c, -10 - s)});
    }
    EXPECT_NEAR(figures.SpillAt1m, onCurve, 0.002 * onCurve);
    // The inner loop's own 1 m curve has far more field.
    EXPECT_GT(Magnitude(settings, 0, 3), 2 * figures.SpillAt1m);
}

TEST(ComputeCoverage, SpillKeepsItsDistanceInANotch)
{
    // A U-shaped loop whose notch is 2 m wide and 7 m deep: the 3 m curve
    // cannot enter the notch (no point there is 3 m from both arms), the
    // 1 m curve just fits, down the notch's middle.
    CalcSettings settings = Defaults();
    LoopSettings& loop = settings.Loops[0];
    loop.AngularPointCount = 8;
    loop.AngularPoints = {{0, 0}, {0, 10}, {4, 10}, {4, 3}, {6, 3}, {6, 10}, {10, 10}, {10, 0}, {0, 0}};
    const CoverageFigures figures = ComputeCoverage(settings);
    EXPECT_GT(figures.SpillAt1m, 0.0);
    EXPECT_LT(figures.SpillAt3m, figures.SpillAt1m);
    // In the notch, 1 m from both arms and the bottom, the field is the
    // three sides' sum: the 1 m curve passes there.
    EXPECT_GE(figures.SpillAt1m, Magnitude(settings, 5, 4) * (1 - 1e-6));
}

} // namespace
} // namespace ferrano
