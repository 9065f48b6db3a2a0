// The view between the measure plane (metres, Y up) and pixels (Y down).

#include "map/MapView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace ferrano {
namespace {

// Fields run left, bottom, right, top in metres, so the room is 14 m wide and 18 m high; at 800 by
// 600 pixels the height, not the width, limits the scale.
const WorldRect Room{-2.0, -3.0, 12.0, 15.0};
// The pixel rectangle starts at (10, 20) rather than the origin, so every conversion must add that
// offset as well as scale and flip Y.
const QRectF Pixels(10.0, 20.0, 800.0, 600.0);

TEST(MapView, WorldAndPixelsRoundTripWithYUp)
{
    const MapView view(Room, Pixels);
    // The points cover the origin, the room's top left corner and a fractional interior point, so
    // an error in the offset, the scale or the flip would show in at least one of them.
    for (const WorldPoint point : {WorldPoint{0.0, 0.0}, WorldPoint{-2.0, 15.0}, WorldPoint{11.5, -2.75}}) {
        const WorldPoint back = view.ToWorld(view.ToPixel(point));
        EXPECT_NEAR(back.X, point.X, 1e-9);
        EXPECT_NEAR(back.Y, point.Y, 1e-9);
    }
    EXPECT_LT(view.ToPixel({0.0, 10.0}).y(), view.ToPixel({0.0, 0.0}).y());
}

TEST(MapView, ShowsTheWholeWorldCentredAtOneScale)
{
    const MapView view(Room, Pixels);
    // 18 m high into 600 pixels limits the scale; the width has room over.
    EXPECT_DOUBLE_EQ(view.PixelsPerMetre(), 600.0 / 18.0);
    const WorldRect visible = view.Visible();
    EXPECT_LE(visible.Left, Room.Left);
    EXPECT_GE(visible.Right, Room.Right);
    EXPECT_NEAR(visible.Bottom, Room.Bottom, 1e-9);
    EXPECT_NEAR(visible.Top, Room.Top, 1e-9);
    EXPECT_NEAR((visible.Left + visible.Right) / 2.0, 5.0, 1e-9);
}

TEST(MapView, ZoomKeepsThePointUnderTheCursor)
{
    // The cursors include the pixel rectangle's top left corner, and the factors zoom both in and
    // out, so the point under the cursor must stay fixed in every case, not only near the centre.
    for (const QPointF cursor : {QPointF(10.0, 20.0), QPointF(400.0, 300.0), QPointF(777.0, 45.5)}) {
        for (const double factor : {1.25, 0.8, 3.0}) {
            MapView view(Room, Pixels);
            const WorldPoint before = view.ToWorld(cursor);
            view.ZoomAround(cursor, factor);
            const WorldPoint after = view.ToWorld(cursor);
            EXPECT_NEAR(after.X, before.X, 1e-9);
            EXPECT_NEAR(after.Y, before.Y, 1e-9);
            // Each zoom starts from a fresh view, so the scale is the fitted 600 / 18 times that
            // one factor.
            EXPECT_DOUBLE_EQ(view.PixelsPerMetre(), 600.0 / 18.0 * factor);
        }
    }
}

TEST(MapView, PanMovesThePictureWithTheDrag)
{
    MapView view(Room, Pixels);
    const QPointF grabbed(300.0, 200.0);
    const WorldPoint under = view.ToWorld(grabbed);
    // The drag has a negative y, so this also checks that the Y flip is applied to panning: the
    // world point grabbed must end up under the moved cursor.
    view.Pan(QPointF(40.0, -25.0));
    const WorldPoint moved = view.ToWorld(grabbed + QPointF(40.0, -25.0));
    EXPECT_NEAR(moved.X, under.X, 1e-9);
    EXPECT_NEAR(moved.Y, under.Y, 1e-9);
}

TEST(MapView, UnusableViewsAreRecognisedAndLeftAlone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    MapView broken(WorldRect{nan, nan, nan, nan}, Pixels);
    EXPECT_FALSE(broken.IsUsable());
    // Zooming and panning a view built from NaN must not leave it usable by chance.
    broken.ZoomAround(QPointF(1.0, 1.0), 2.0);
    broken.Pan(QPointF(3.0, 3.0));
    EXPECT_FALSE(broken.IsUsable());
    // A world of zero width and height and an empty pixel rectangle both leave no scale, so
    // neither view is usable.
    EXPECT_FALSE(MapView(WorldRect{1.0, 1.0, 1.0, 1.0}, Pixels).IsUsable());
    EXPECT_FALSE(MapView(Room, QRectF()).IsUsable());
}

CalcSettings DefaultModel()
{
    CalcSettings settings;
    SetDefaults(settings, "");
    return settings;
}

TEST(MapView, DefaultWorldHoldsLoopsAndGridWithAMargin)
{
    CalcSettings settings = DefaultModel();
    settings.TwoLoops = true;
    settings.Loops[1].AngularPoints = {{-5.0, 1.0}, {-5.0, 4.0}, {-1.0, 4.0}, {-1.0, 1.0}, {-5.0, 1.0}};
    settings.Loops[1].AngularPointCount = 4;
    settings.StartX = 1.0, settings.FinalX = 30.0;
    const WorldRect world = DefaultWorld(settings);
    // Everything lies within -5 to 30 (X) and 0 to 12 (Y): 35 m wide, so
    // the margin is 15 % of that.
    const double margin = 0.15 * 35.0;
    EXPECT_DOUBLE_EQ(world.Left, -5.0 - margin);
    EXPECT_DOUBLE_EQ(world.Right, 30.0 + margin);
    EXPECT_DOUBLE_EQ(world.Bottom, 0.0 - margin);
    EXPECT_DOUBLE_EQ(world.Top, 12.0 + margin);
}

TEST(MapView, DefaultWorldHasAtLeastTwoMetresOfMarginAndIgnoresAHiddenLoop)
{
    CalcSettings settings = DefaultModel();
    settings.Loops[0].AngularPoints = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {0.0, 0.0}};
    settings.Loops[0].AngularPointCount = 4;
    settings.Loops[1].AngularPoints.assign(5, AngularPoint{100.0, 100.0}); // not shown with one loop
    settings.StartX = settings.StartY = settings.FinalX = settings.FinalY = 0.5;
    settings.MeasurePointX = settings.MeasurePointY = 0.5;
    const WorldRect world = DefaultWorld(settings);
    // Everything lies within 0 to 1 m, and 15 % of 1 m is 0.15 m, so the 2 m floor applies; had
    // the second loop's points at 100 m counted, Right would lie beyond 100.
    EXPECT_DOUBLE_EQ(world.Left, -2.0);
    EXPECT_DOUBLE_EQ(world.Top, 3.0);
    EXPECT_DOUBLE_EQ(world.Right, 3.0);
}

TEST(MapView, DefaultWorldOfANonFiniteOrOverflowingModelIsUnusable)
{
    CalcSettings settings = DefaultModel();
    settings.Loops[0].AngularPoints[2].X = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(MapView(DefaultWorld(settings), Pixels).IsUsable());
    settings = DefaultModel();
    settings.StartX = -1.7e308;
    // Each value is finite, but the width between them, 3.4e308, exceeds the largest double and
    // overflows to infinity.
    settings.FinalX = 1.7e308;
    EXPECT_FALSE(MapView(DefaultWorld(settings), Pixels).IsUsable());
}

TEST(MapView, DesignWorldHoldsTheFloorPlanAsPlacedWithTheSameMargin)
{
    // The default model lies within 0 to 10 m (X) and 0 to 12 m (Y).
    CalcSettings settings = DefaultModel();
    settings.Plan.Path = "/plans/room.png";
    settings.Plan.MetresPerUnit = 0.01; // a picture of 1400 x 900 units: a room of 14 x 9 m
    const QSizeF picture(1400.0, 900.0);
    struct Case {
        const char* What;
        double X, Y, Rotation;
        WorldRect Box; // what the design covers before the margin
    };
    // The placed point is the picture's top left: at (20, -5) the 14 by 9 m room covers X 20 to 34
    // and Y -14 to -5, and joined with the model that gives 0 to 34 by -14 to 12; turned 90
    // degrees about that point it covers X 0 to 9 and Y 0 to 14.
    const Case cases[] = {
        {"a room wider than the loops", -2.0, 9.0, 0.0, {-2.0, 0.0, 12.0, 12.0}},
        {"a room far from them", 20.0, -5.0, 0.0, {0.0, -14.0, 34.0, 12.0}},
        {"a room turned a quarter anticlockwise", 0.0, 0.0, 90.0, {0.0, 0.0, 10.0, 14.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        settings.Plan.X = c.X, settings.Plan.Y = c.Y, settings.Plan.RotationDegrees = c.Rotation;
        const WorldRect world = DesignWorld(settings, picture);
        // For the far room the box is 34 by 26 m, so the margin is 0.15 × 34 = 5.1 m.
        const double margin = std::max(0.15 * std::max(c.Box.Width(), c.Box.Height()), 2.0);
        EXPECT_NEAR(world.Left, c.Box.Left - margin, 1e-9);
        EXPECT_NEAR(world.Bottom, c.Box.Bottom - margin, 1e-9);
        EXPECT_NEAR(world.Right, c.Box.Right + margin, 1e-9);
        EXPECT_NEAR(world.Top, c.Box.Top + margin, 1e-9);
    }
}

TEST(MapView, DesignWorldWithoutAPictureOrPlaceIsTheDefaultWorld)
{
    CalcSettings settings = DefaultModel();
    const WorldRect expected = DefaultWorld(settings);
    const auto same = [&expected](const WorldRect& world) {
        return world.Left == expected.Left && world.Right == expected.Right && world.Bottom == expected.Bottom
            && world.Top == expected.Top;
    };
    // Without a path the placement is ignored, however far off it lies.
    settings.Plan.X = 500.0; // no plan in the model: its placement counts for nothing
    EXPECT_TRUE(same(DesignWorld(settings, QSizeF(1000.0, 1000.0))));
    settings.Plan.Path = "/plans/room.png";
    EXPECT_TRUE(same(DesignWorld(settings, QSizeF()))) << "a picture that could not be read";
    settings.Plan.X = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(same(DesignWorld(settings, QSizeF(1000.0, 1000.0)))) << "a placement beyond numbers";
}

} // namespace
} // namespace ferrano
