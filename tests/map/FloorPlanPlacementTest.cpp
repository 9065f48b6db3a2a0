// Where a newly loaded floor plan lies before it is calibrated.

#include "map/FloorPlanPlacement.h"

#include "design/DesignFile.h"
#include "map/MapView.h"

#include <QString>

#include <gtest/gtest.h>

namespace ferrano {
namespace {

// The plan spans the listening area's width from its top-left corner, in
// whichever order the area's corners are given; an area of no width gives
// the default view's width instead.
TEST(FirstPlacement, CoversTheListeningAreaFromItsTopLeftCorner)
{
    CalcSettings settings;
    SetDefaults(settings, "");
    const struct {
        double startX, startY, finalX, finalY;
        double left, top, width;
    } cases[] = {
        {1.0, 2.0, 9.0, 6.0, 1.0, 6.0, 8.0},
        {9.0, 6.0, 1.0, 2.0, 1.0, 6.0, 8.0},
        {-4.0, 5.0, 4.0, -5.0, -4.0, 5.0, 8.0},
    };
    for (const auto& area : cases) {
        settings.StartX = area.startX;
        settings.StartY = area.startY;
        settings.FinalX = area.finalX;
        settings.FinalY = area.finalY;
        const FloorPlan plan = FirstPlacement("/plans/hall.png", QSizeF(400.0, 300.0), settings);
        EXPECT_EQ(plan.Path, "/plans/hall.png");
        EXPECT_DOUBLE_EQ(plan.X, area.left);
        EXPECT_DOUBLE_EQ(plan.Y, area.top);
        EXPECT_DOUBLE_EQ(plan.MetresPerUnit * 400.0, area.width);
        EXPECT_EQ(plan.RotationDegrees, 0.0);
        EXPECT_EQ(plan.Opacity, FloorPlan::DefaultOpacity);
    }

    settings.FinalX = settings.StartX;
    const WorldRect world = DefaultWorld(settings);
    const FloorPlan plan = FirstPlacement("/plans/hall.png", QSizeF(400.0, 300.0), settings);
    EXPECT_DOUBLE_EQ(plan.X, world.Left);
    EXPECT_DOUBLE_EQ(plan.Y, world.Top);
    EXPECT_DOUBLE_EQ(plan.MetresPerUnit * 400.0, world.Width());
}

// Extreme areas and pictures give a scale a design may hold: the plan is
// written and read back as it was placed, whatever the widths.
TEST(FirstPlacement, KeepsTheScaleADesignCanBeOpenedWith)
{
    CalcSettings settings;
    SetDefaults(settings, "");
    const struct {
        double areaWidth, pictureWidth;
    } cases[] = {
        {1e-3, 1e9},   // a millimetre of area, a gigapixel-wide picture
        {1e5, 1e-3},   // a huge area, a picture a thousandth of a unit wide
        {1e5, 1.0},    // one unit across a huge area
        {8.0, 1e-300}, // a picture of almost no width
        {8.0, 400.0},  // an ordinary plan
    };
    for (const auto& row : cases) {
        settings.StartX = -1.0;
        settings.FinalX = -1.0 + row.areaWidth;
        FloorPlan plan = FirstPlacement("/plans/hall.png", QSizeF(row.pictureWidth, 10.0), settings);
        EXPECT_GE(plan.MetresPerUnit, FloorPlan::MinMetresPerUnit) << row.areaWidth << " " << row.pictureWidth;
        EXPECT_LE(plan.MetresPerUnit, FloorPlan::MaxMetresPerUnit) << row.areaWidth << " " << row.pictureWidth;

        settings.Plan = plan;
        const DesignReadResult read = ReadDesign(WriteDesign(settings, QStringLiteral("/plans")),
                                                 QStringLiteral("/plans"));
        ASSERT_TRUE(read.Settings) << row.areaWidth << " " << row.pictureWidth;
        EXPECT_EQ(read.Settings->Plan, plan) << row.areaWidth << " " << row.pictureWidth;
    }
}

// A listening area beyond the corner's range still gives a plan that opens.
TEST(FirstPlacement, KeepsTheCornerWithinItsRange)
{
    CalcSettings settings;
    SetDefaults(settings, "");
    settings.StartX = 4990.0;
    settings.FinalX = 5000.0;
    settings.StartY = -3000.0;
    settings.FinalY = -2990.0;
    const FloorPlan plan = FirstPlacement("/plans/hall.png", QSizeF(400.0, 300.0), settings);
    EXPECT_EQ(plan.X, FloorPlan::MaxCornerMetres);
    EXPECT_EQ(plan.Y, -FloorPlan::MaxCornerMetres);
    settings.Plan = plan;
    EXPECT_TRUE(ReadDesign(WriteDesign(settings, QStringLiteral("/plans")), QStringLiteral("/plans")).Settings);
}

// The listening area around the loops or the plan, rounded outward to
// whole centimetres, running in the direction it ran before.
TEST(ListeningArea, IsSetAroundTheLoopsOrThePlan)
{
    CalcSettings settings;
    SetDefaults(settings, "");
    LoopSettings& loop = settings.Loops[0];
    loop.AngularPointCount = 3;
    loop.AngularPoints = {{0.004, -1.0}, {14.05, -1.0}, {14.05, 8.996}, {0.004, -1.0}};
    settings.StartX = 20.0; // the area ran right to left, bottom to top
    settings.FinalX = 0.0;
    settings.StartY = -5.0;
    settings.FinalY = 5.0;
    EXPECT_EQ(AreaAroundLoops(settings), (AreaCorners{14.05, -1.0, 0.0, 9.0}));
    // Loop 2 counts when there are two loops.
    settings.Loops[1] = loop;
    for (AngularPoint& point : settings.Loops[1].AngularPoints) point.Y += 20.0;
    EXPECT_EQ(AreaAroundLoops(settings)->FinalY, 9.0);
    settings.TwoLoops = true;
    EXPECT_EQ(AreaAroundLoops(settings)->FinalY, 29.0);

    // A plan 400 x 200 units at 0.035 m a unit, its corner at (1.001, 7.5),
    // turned a quarter anticlockwise: its X axis runs up 14 m, its Y axis
    // (down the picture) 7 m to the right.
    settings.Plan.Path = "/plans/hall.png";
    settings.Plan.MetresPerUnit = 0.035;
    settings.Plan.X = 1.001;
    settings.Plan.Y = 7.5;
    settings.Plan.RotationDegrees = 90.0;
    const std::optional<AreaCorners> plan = AreaAroundPlan(settings, QSizeF(400.0, 200.0));
    ASSERT_TRUE(plan);
    EXPECT_EQ(*plan, (AreaCorners{8.01, 7.5, 1.0, 21.5}));

    // Nothing to set the area to.
    settings.TwoLoops = false;
    loop.AngularPoints = {{1.0, 1.0}, {5.0, 1.0}, {9.0, 1.0}, {1.0, 1.0}}; // no height
    EXPECT_FALSE(AreaAroundLoops(settings));
    EXPECT_FALSE(AreaAroundPlan(settings, QSizeF(0.0, 200.0)));
    settings.Plan.Path.clear();
    EXPECT_FALSE(AreaAroundPlan(settings, QSizeF(400.0, 200.0)));
}

TEST(PlanPanel, ShowsItsFiguresAtTheFieldsPrecision)
{
    const struct {
        double value;
        int decimals;
        double shown;
    } rows[] = {
        {1.234567890123456, 2, 1.23}, {-0.005, 2, -0.01},     {999.999, 2, 1000.0},
        {59.99999999999, 1, 60.0},    {12.3456789, 2, 12.35}, {-1000.0, 2, -1000.0},
    };
    for (const auto& row : rows) EXPECT_EQ(ShownInField(row.value, row.decimals), row.shown) << row.value;
}

// Another picture for a plan in place keeps its corner, turn, opacity and
// width in metres, as far as a plan's scale allows.
TEST(ReplacedPlacement, KeepsThePlansWidthWithinTheScaleAllowed)
{
    FloorPlan before;
    before.Path = "/plans/old.png";
    before.MetresPerUnit = 0.02;
    before.X = 3.0;
    before.Y = -4.0;
    before.RotationDegrees = 30.0;
    before.Opacity = 0.4;
    const FloorPlan same = ReplacedPlacement(before, QSizeF(500.0, 100.0), "/plans/new.svg", QSizeF(250.0, 90.0));
    FloorPlan expected = before;
    expected.Path = "/plans/new.svg";
    expected.MetresPerUnit = 0.04;
    EXPECT_EQ(same, expected);

    for (const double newWidth : {1e-300, 1e12}) {
        const FloorPlan clamped = ReplacedPlacement(before, QSizeF(500.0, 100.0), "/plans/new.svg",
                                                    QSizeF(newWidth, 1.0));
        EXPECT_GE(clamped.MetresPerUnit, FloorPlan::MinMetresPerUnit) << newWidth;
        EXPECT_LE(clamped.MetresPerUnit, FloorPlan::MaxMetresPerUnit) << newWidth;
    }
}

} // namespace
} // namespace ferrano
