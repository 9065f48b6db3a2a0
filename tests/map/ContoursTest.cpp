// Band lines by marching squares on small synthetic fields whose lines are
// known exactly.

#include "map/Contours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ferrano {
namespace {

template <typename Function>
std::vector<float> Field(int columns, int rows, Function value)
{
    std::vector<float> values;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) values.push_back(static_cast<float>(value(column, row)));
    return values;
}

TEST(Contours, ACircleAroundAPeakIsOneClosedLineAtItsRadius)
{
    // A cone, highest at (10, 10): the level 5 below the top is the circle of radius 5.
    const auto values = Field(21, 21, [](int c, int r) { return 20.0 - std::hypot(c - 10.0, r - 10.0); });
    const std::vector<ContourLine> lines = TraceContours(values, 21, 21, 15.0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].Closed);
    EXPECT_GT(lines[0].Points.size(), 20u);
    for (const RasterPoint& point : lines[0].Points)
        EXPECT_NEAR(std::hypot(point.Column - 10.0, point.Row - 10.0), 5.0, 0.1);
}

TEST(Contours, ASlopeGivesAStraightOpenLineFromEdgeToEdge)
{
    const auto values = Field(6, 4, [](int c, int) { return c * 10.0; });
    const std::vector<ContourLine> lines = TraceContours(values, 6, 4, 25.0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].Closed);
    ASSERT_EQ(lines[0].Points.size(), 4u);
    for (const RasterPoint& point : lines[0].Points) EXPECT_DOUBLE_EQ(point.Column, 2.5);
    EXPECT_DOUBLE_EQ(std::min(lines[0].Points.front().Row, lines[0].Points.back().Row), 0.0);
    EXPECT_DOUBLE_EQ(std::max(lines[0].Points.front().Row, lines[0].Points.back().Row), 3.0);
}

TEST(Contours, AnUndefinedPointBreaksTheLineInsteadOfBendingIt)
{
    auto values = Field(6, 5, [](int c, int) { return c * 10.0; });
    values[2 * 6 + 2] = std::numeric_limits<float>::quiet_NaN(); // column 2, row 2
    const std::vector<ContourLine> lines = TraceContours(values, 6, 5, 25.0);
    ASSERT_EQ(lines.size(), 2u);
    for (const ContourLine& line : lines) {
        EXPECT_FALSE(line.Closed);
        for (const RasterPoint& point : line.Points) EXPECT_DOUBLE_EQ(point.Column, 2.5);
    }
}

TEST(Contours, ASaddleGivesTwoLinesThatDoNotCross)
{
    // High corners lower-left and upper-right, centre below the level: the
    // two high corners are cut off on their own.
    const std::vector<float> values = {1.0f, 0.0f, 0.0f, 1.0f};
    const std::vector<ContourLine> lines = TraceContours(values, 2, 2, 0.6);
    ASSERT_EQ(lines.size(), 2u);
    for (const ContourLine& line : lines) {
        ASSERT_EQ(line.Points.size(), 2u);
        const bool nearLowerLeft = line.Points[0].Column + line.Points[0].Row < 1.0;
        for (const RasterPoint& point : line.Points) EXPECT_EQ(point.Column + point.Row < 1.0, nearLowerLeft);
    }
}

TEST(Contours, NothingForAFlatFieldOrAnUnusableRaster)
{
    const std::vector<float> flat(16, 3.0f);
    EXPECT_TRUE(TraceContours(flat, 4, 4, 5.0).empty());
    EXPECT_TRUE(TraceContours(flat, 1, 16, 2.0).empty());
    EXPECT_TRUE(TraceContours(flat, 5, 4, 2.0).empty()); // more points than values
    EXPECT_TRUE(TraceContours(flat, 4, 4, std::numeric_limits<double>::quiet_NaN()).empty());
}

// A drawing keeps only the points that change the line by more than the
// tolerance: the circle traced above keeps its shape with fewer points,
// a straight run collapses to its ends.
TEST(Contours, SimplifiedLinesStayWithinTheirTolerance)
{
    const auto values = Field(41, 41, [](int c, int r) { return 40.0 - std::hypot(c - 20.0, r - 20.0); });
    const std::vector<ContourLine> lines = TraceContours(values, 41, 41, 25.0);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<RasterPoint>& traced = lines[0].Points;
    const std::vector<RasterPoint> kept = Simplified(traced, 0.2);
    EXPECT_LT(kept.size(), traced.size() / 2);
    EXPECT_GT(kept.size(), 8u);
    EXPECT_EQ(kept.front().Column, traced.front().Column);
    EXPECT_EQ(kept.back().Row, traced.back().Row);
    // Every point dropped lies within the tolerance of the kept line.
    for (const RasterPoint& point : traced) {
        double nearest = 1e9;
        for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
            const RasterPoint a = kept[i], b = kept[i + 1];
            const double dx = b.Column - a.Column, dy = b.Row - a.Row;
            const double t =
                std::clamp(((point.Column - a.Column) * dx + (point.Row - a.Row) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            nearest = std::min(nearest, std::hypot(a.Column + t * dx - point.Column, a.Row + t * dy - point.Row));
        }
        EXPECT_LE(nearest, 0.2 + 1e-9);
    }
    std::vector<RasterPoint> straight;
    for (int i = 0; i <= 50; ++i) straight.push_back({i * 0.5, 3.0 + i * 0.25});
    EXPECT_EQ(Simplified(straight, 0.01).size(), 2u);
    EXPECT_EQ(Simplified({{1.0, 1.0}, {2.0, 2.0}}, 5.0).size(), 2u);
    // A line that doubles back keeps its turning point, though it lies on
    // the straight line through the ends.
    EXPECT_EQ(Simplified({{0.0, 0.0}, {10.0, 0.0}, {5.0, 0.0}}, 0.1).size(), 3u);
    // No tolerance, or one below 0, keeps every point off the straight runs.
    for (const double none : {-5.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(Simplified(traced, none).size(), Simplified(traced, 0.0).size()) << none;
}

} // namespace
} // namespace ferrano
