/*
 * Tests the mapping between a floor-plan picture and world metres, and the two functions that
 * return adjusted copies of a plan. PlanToWorld scales picture units by MetresPerUnit, flips the
 * picture's downward y axis, turns the result anticlockwise by RotationDegrees and adds the corner
 * (X, Y). WorldToPlan is checked as its inverse. Calibrated and PlacedAt either return a moved or
 * rescaled plan or refuse with an empty optional, and each result is checked through PlanToWorld.
 */
#include "core/FloorPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ferrano {
namespace {

// Absolute tolerance, used for picture units and for metres alike.
constexpr double Tolerance = 1e-9;

void ExpectNear(PlanPoint actual, PlanPoint expected)
{
    EXPECT_NEAR(actual.X, expected.X, Tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, Tolerance);
}

// Only scale, corner and rotation vary between tests; the path is fixed so that tests can check it
// is carried over.
FloorPlan Placed(double metresPerUnit, double x, double y, double degrees)
{
    FloorPlan plan;
    plan.Path = "/plans/hall.png";
    plan.MetresPerUnit = metresPerUnit;
    plan.X = x;
    plan.Y = y;
    plan.RotationDegrees = degrees;
    return plan;
}

// At 0 degrees, (100, 0) at 0.01 m a unit is 1 m right of (2, 3), giving (3, 3), and (0, 100) is 1
// m down, giving (2, 2); at 90 degrees "right" points up to (2, 4), and 450 degrees gives the same
// as 90.
TEST(FloorPlan, PlacesThePictureWithItsYAxisDownAndTurnsItAnticlockwise)
{
    const struct {
        double degrees;
        PlanPoint unitRight, unitDown; // where (100, 0) and (0, 100) land, 1 cm a unit, corner at (2, 3)
    } rows[] = {
        {0.0, {3.0, 3.0}, {2.0, 2.0}},
        {90.0, {2.0, 4.0}, {3.0, 3.0}},
        {-90.0, {2.0, 2.0}, {1.0, 3.0}},
        {180.0, {1.0, 3.0}, {2.0, 4.0}},
        {450.0, {2.0, 4.0}, {3.0, 3.0}},
        {45.0, {2.0 + std::sqrt(0.5), 3.0 + std::sqrt(0.5)}, {2.0 + std::sqrt(0.5), 3.0 - std::sqrt(0.5)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.degrees);
        const FloorPlan plan = Placed(0.01, 2.0, 3.0, row.degrees);
        ExpectNear(PlanToWorld(plan, {0.0, 0.0}), {2.0, 3.0});
        ExpectNear(PlanToWorld(plan, {100.0, 0.0}), row.unitRight);
        ExpectNear(PlanToWorld(plan, {0.0, 100.0}), row.unitDown);
    }
}

TEST(FloorPlan, WorldToPlanUndoesPlanToWorld)
{
    // Mixes negative, fractional and over-360 angles with points off the picture's edges, so the
    // inverse is checked beyond the obvious cases.
    for (const double degrees : {0.0, 17.5, -123.0, 90.0, 359.0}) {
        const FloorPlan plan = Placed(0.0125, -4.5, 7.25, degrees);
        for (const PlanPoint unit : {PlanPoint{0.0, 0.0}, PlanPoint{640.0, 480.0}, PlanPoint{-3.5, 1200.0}}) {
            SCOPED_TRACE(degrees);
            ExpectNear(WorldToPlan(plan, PlanToWorld(plan, unit)), unit);
        }
    }
}

TEST(FloorPlan, CalibrationScalesToTheDistanceAndKeepsPointAInPlace)
{
    // a and b differ by (300, 400), so hypot gives 500 units and 14 m gives 0.028 m a unit; the
    // corner shifts so that a keeps its world position.
    const FloorPlan plan = Placed(0.01, 1.0, 2.0, 30.0);
    const PlanPoint a{100.0, 50.0}, b{400.0, 450.0}; // 500 units apart
    const std::optional<FloorPlan> calibrated = Calibrated(plan, a, b, 14.0);
    ASSERT_TRUE(calibrated);
    EXPECT_DOUBLE_EQ(calibrated->MetresPerUnit, 14.0 / 500.0);
    EXPECT_EQ(calibrated->RotationDegrees, plan.RotationDegrees);
    EXPECT_EQ(calibrated->Path, plan.Path);
    ExpectNear(PlanToWorld(*calibrated, a), PlanToWorld(plan, a));
    const PlanPoint aWorld = PlanToWorld(*calibrated, a), bWorld = PlanToWorld(*calibrated, b);
    EXPECT_NEAR(std::hypot(bWorld.X - aWorld.X, bWorld.Y - aWorld.Y), 14.0, Tolerance);
}

TEST(FloorPlan, CalibrationRefusesWhatGivesNoScale)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const FloorPlan plan = Placed(0.01, 0.0, 0.0, 0.0);
    const struct {
        const char* name;
        PlanPoint a, b;
        double metres;
    } rows[] = {
        {"both points at one place", {5.0, 5.0}, {5.0, 5.0}, 3.0},
        {"distance zero", {0.0, 0.0}, {100.0, 0.0}, 0.0},
        {"distance negative", {0.0, 0.0}, {100.0, 0.0}, -3.0},
        {"distance not a number", {0.0, 0.0}, {100.0, 0.0}, nan},
        {"distance infinite", {0.0, 0.0}, {100.0, 0.0}, inf},
        {"point not a number", {nan, 0.0}, {100.0, 0.0}, 3.0},
        {"points infinitely apart", {-inf, 0.0}, {100.0, 0.0}, 3.0},
        {"scale too small", {0.0, 0.0}, {1e7, 0.0}, 1.0},    // 1e-7 m a unit
        {"scale too large", {0.0, 0.0}, {1.0, 0.0}, 2000.0}, // 2 km a unit
    };
    // The accepted pair below sets the edges: 1e-6 and 1000 m a unit pass, while 1e-7 and 2000
    // fail.
    for (const auto& row : rows) EXPECT_FALSE(Calibrated(plan, row.a, row.b, row.metres)) << row.name;
    // Both ends of the sane range are accepted.
    EXPECT_TRUE(Calibrated(plan, {0.0, 0.0}, {1e6, 0.0}, 1.0));
    EXPECT_TRUE(Calibrated(plan, {0.0, 0.0}, {1.0, 0.0}, 1000.0));
}

// A calibration that would carry the corner beyond the range a plan may
// have is refused, not clamped: the plan stays where the user left it.
TEST(FloorPlan, CalibrationRefusesACornerOutOfRange)
{
    // Point a lies 900 m right of the corner at 1 m a unit; at 2 m a unit
    // the corner moves 900 m left to keep a in place.
    const FloorPlan plan = Placed(1.0, -200.0, 0.0, 0.0);
    // Here a is at world x = 700, so the corner would land at 700 - 1800 = -1100, which is
    // refused; with a at 800 units the corner lands at 600 - 1600 = -1000, which is allowed.
    EXPECT_FALSE(Calibrated(plan, {900.0, 0.0}, {901.0, 0.0}, 2.0));
    const std::optional<FloorPlan> within = Calibrated(plan, {800.0, 0.0}, {801.0, 0.0}, 2.0);
    ASSERT_TRUE(within);
    EXPECT_DOUBLE_EQ(within->X, -1000.0);
}

TEST(FloorPlan, PlacingPutsThePickedPointAtTheCoordinatesGiven)
{
    // Only the corner may change; the checks on scale and rotation below rely on that.
    const FloorPlan plan = Placed(0.02, 3.0, 4.0, 30.0);
    const PlanPoint corner{120.0, 80.0};
    for (const PlanPoint target : {PlanPoint{0.0, 0.0}, PlanPoint{-7.5, 12.25}}) {
        const std::optional<FloorPlan> placed = PlacedAt(plan, corner, target);
        ASSERT_TRUE(placed);
        ExpectNear(PlanToWorld(*placed, corner), target);
        EXPECT_EQ(placed->MetresPerUnit, plan.MetresPerUnit);
        EXPECT_EQ(placed->RotationDegrees, plan.RotationDegrees);
    }
    // The picked point 100 m right of the corner cannot go to x = -950.
    const FloorPlan wide = Placed(1.0, 0.0, 0.0, 0.0);
    // The corner would have to go to -1050, which is refused, while -900 puts it at -1000 and
    // passes.
    EXPECT_FALSE(PlacedAt(wide, {100.0, 0.0}, {-950.0, 0.0}));
    // A non-finite target is refused like an out-of-range one.
    EXPECT_FALSE(PlacedAt(wide, {0.0, 0.0}, {0.0, std::numeric_limits<double>::infinity()}));
    EXPECT_TRUE(PlacedAt(wide, {100.0, 0.0}, {-900.0, 0.0}));
}

} // namespace
} // namespace ferrano
