// Where a newly loaded floor plan lies before it is calibrated.

#include "map/FloorPlanPlacement.h"

#include "map/MapView.h"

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

} // namespace
} // namespace ferrano
