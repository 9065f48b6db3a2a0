/*
 * Tests the map's editing helpers on a fixed view of 20 pixels a metre and a room of two
 * rectangular loops with start, final and measure points. HandleAt/HandlesAt, SegmentAt and
 * LoopAt/LoopsAt turn a pointer pixel into MapTargets naming what lies under it, a preferred loop
 * deciding the order where loops coincide. PointNumber and StepOf turn zero-based loop and entry
 * indices into the numbers the map shows. PaintEditMarks is checked by painting onto a black image
 * and comparing pixels, and DragStatus and RefusalText word drags and refusals through a
 * language's MapEditTexts and a NumberLocale.
 */
#include "map/MapEditing.h"

#include "ElectricsFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/Pattern.h"

namespace ferrano {
namespace {

// 20 pixels a metre: the tolerance is 0.3 m.
const MapView View(WorldRect{-5.0, -5.0, 20.0, 15.0}, QRectF(0.0, 0.0, 500.0, 400.0));

// Loop 1 is a 14 by 9 m rectangle and loop 2 a 4 by 3 m rectangle inside it, each with four
// corners and a fifth entry repeating the first, which closes the loop; the hit tests below ignore
// loop 2 unless twoLoops is set.
CalcSettings Room(bool twoLoops)
{
    CalcSettings settings;
    SetDefaults(settings, "");
    settings.Loops[0].AngularPointCount = 4;
    settings.Loops[0].AngularPoints = {{0, 0}, {0, 9}, {14, 9}, {14, 0}, {0, 0}};
    settings.Loops[1].AngularPointCount = 4;
    settings.Loops[1].AngularPoints = {{2, 2}, {2, 5}, {6, 5}, {6, 2}, {2, 2}};
    settings.TwoLoops = twoLoops;
    settings.StartX = 1;
    settings.StartY = 1;
    settings.FinalX = 13.5;
    settings.FinalY = 9;
    settings.MeasurePointX = 7;
    settings.MeasurePointY = 4.5;
    return settings;
}

// Lets cases be placed in metres and then nudged by whole pixels.
QPointF Pixel(double x, double y)
{
    return View.ToPixel({x, y});
}

using Kind = MapTarget::Kind;

// Loop and Index are compared only when a target of the expected kind is found, so misses leave
// them at 0.
struct HitCase {
    std::string Name;
    QPointF Pixel;
    bool TwoLoops;
    Kind Expected;
    int Loop = 0;
    int Index = 0;
};

void Check(const HitCase& tested, const MapTarget& found)
{
    SCOPED_TRACE(tested.Name);
    EXPECT_EQ(found.What, tested.Expected);
    // A wrong kind has already failed above, and a miss carries no loop or index worth comparing.
    if (found.What != tested.Expected || tested.Expected == Kind::Nothing) return;
    EXPECT_EQ(found.Loop, tested.Loop);
    EXPECT_EQ(found.Index, tested.Index);
}

TEST(MapEditing, FindsTheNearestHandleWithinTheTolerance)
{
    // With the 0.3 m tolerance, 6 px reaches a handle and 7 px does not. At (13.6, 9) the final
    // point is 2 px away and the corner 8 px; at (13.75, 9) both are 5 px away and the corner
    // wins. Pixel (0, 0) lies on entry 0 and on closing entry 4, and index 0 is reported.
    const HitCase cases[] = {
        {"on a corner", Pixel(0, 9), false, Kind::AngularPoint, 0, 1},
        {"4 px beside it", Pixel(0, 9) + QPointF(4, 0), false, Kind::AngularPoint, 0, 1},
        {"6 px beside it", Pixel(0, 9) + QPointF(0, -6), false, Kind::AngularPoint, 0, 1},
        {"7 px beside it", Pixel(0, 9) + QPointF(0, -7), false, Kind::Nothing},
        {"the first point, not its closing entry", Pixel(0, 0), false, Kind::AngularPoint, 0, 0},
        {"loop 2 when not shown", Pixel(2, 2), false, Kind::Nothing},
        {"loop 2 when shown", Pixel(2, 2) + QPointF(1, 1), true, Kind::AngularPoint, 1, 0},
        {"the start point", Pixel(1.2, 1), false, Kind::StartPoint},
        {"the final point, nearer than the corner", Pixel(13.6, 9), false, Kind::FinalPoint},
        {"as near to both: the corner", Pixel(13.75, 9), false, Kind::AngularPoint, 0, 2},
        {"the measure point", Pixel(7, 4.6), false, Kind::MeasurePoint},
        {"nothing near", Pixel(7, 7), false, Kind::Nothing},
    };
    for (const HitCase& tested : cases) Check(tested, HandleAt(View, Room(tested.TwoLoops), tested.Pixel));
}

// After Copy loop 1 both loops' points lie at one spot: the loop worked on
// comes first, then the other; the grid's corner there comes after both.
TEST(MapEditing, HandlesAtOneSpotStackWithThePreferredLoopFirst)
{
    // Copying loop 1 into loop 2 puts each point of one loop on the same spot as the other's, so
    // stacking order alone decides which comes first.
    CalcSettings copied = Room(true);
    copied.Loops[1] = copied.Loops[0];
    const MapTarget loop1Point{Kind::AngularPoint, 0, 2, {}};
    const MapTarget loop2Point{Kind::AngularPoint, 1, 2, {}};
    const MapTarget final{Kind::FinalPoint, 0, 0, {}};
    struct Case {
        const char* Name;
        QPointF Pixel;
        int Preferred;
        std::vector<MapTarget> Expected;
        // FinalY is 9, so FinalX 14 sets the final point on the corner (14, 9) that both loops
        // hold at index 2.
        double FinalX = 14.0; // the grid's corner on the loops' corner
    };
    // At 13.985 the corner is 0.3 px away and a final point at 13.98 0.1 px, a tie; at 13.9 the
    // corner is 2 px and a final point at 13.85 1 px, so it leads. At 13.6 the corner is 8 px,
    // past the 6 px reach. At (0, 0) the start point, 1 m away, is not reached.
    const Case cases[] = {
        {"loop 1 preferred", Pixel(14, 9), 0, {loop1Point, loop2Point, final}},
        {"loop 2 preferred", Pixel(14, 9), 1, {loop2Point, loop1Point, final}},
        // Within one pixel of each other the grid's corner, though nearer,
        // comes after the loops' points; nearer by whole pixels it is first.
        {"the grid's corner a fraction of a pixel nearer", Pixel(13.985, 9), 1, {loop2Point, loop1Point, final}, 13.98},
        {"the grid's corner pixels nearer", Pixel(13.9, 9), 1, {final, loop2Point, loop1Point}, 13.85},
        {"the loops' corner out of reach", Pixel(13.6, 9), 1, {final}, 13.5},
        {"point 1 with its closing entry listed once",
         Pixel(0, 0),
         1,
         {MapTarget{Kind::AngularPoint, 1, 0, {}}, MapTarget{Kind::AngularPoint, 0, 0, {}}}},
    };
    for (const Case& tested : cases) {
        SCOPED_TRACE(tested.Name);
        copied.FinalX = tested.FinalX;
        const std::vector<MapTarget> found = HandlesAt(View, copied, tested.Pixel, tested.Preferred);
        EXPECT_EQ(found, tested.Expected);
        if (!found.empty()) {
            // HandleAt with the same preferred loop must give the head of HandlesAt's list.
            EXPECT_EQ(HandleAt(View, copied, tested.Pixel, tested.Preferred), found.front());
        }
    }
}

// Inside both copies of a loop: the preferred one, else loop 2, drawn over loop 1.
TEST(MapEditing, LoopsAtOneSpotStackWithThePreferredLoopFirst)
{
    CalcSettings copied = Room(true);
    copied.Loops[1] = copied.Loops[0];
    // Collects the loop indices LoopsAt returns, checking each is a Loop target and that LoopAt
    // agrees with the first, or gives loop 0 when none is found.
    const auto loops = [&](QPointF pixel, int preferred) {
        std::vector<int> found;
        for (const MapTarget& loop : LoopsAt(View, copied, pixel, preferred)) {
            EXPECT_EQ(loop.What, Kind::Loop);
            found.push_back(loop.Loop);
        }
        EXPECT_EQ(LoopAt(View, copied, pixel, preferred).Loop, found.empty() ? 0 : found.front());
        return found;
    };
    // With -1 no loop is preferred and loop 2 comes first; (16, 4) lies outside the 14 m wide
    // loops.
    EXPECT_EQ(loops(Pixel(7, 4), -1), (std::vector<int>{1, 0}));
    EXPECT_EQ(loops(Pixel(7, 4), 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(loops(Pixel(7, 4), 1), (std::vector<int>{1, 0}));
    EXPECT_TRUE(loops(Pixel(16, 4), 0).empty());
}

TEST(MapEditing, FindsTheSegmentAndThePointOnIt)
{
    // Segments are numbered by the entry they start from: segment 1 of loop 1 runs from (0, 9) to
    // (14, 9), segment 3 from (14, 0) to the closing (0, 0). 0.2 m and 0.25 m away are 4 and 5 px,
    // inside the 6 px reach; 0.35 m is 7 px, outside.
    const HitCase cases[] = {
        {"above the top side", Pixel(7, 9.2), false, Kind::Segment, 0, 1},
        {"below the bottom side", Pixel(7, -0.25), false, Kind::Segment, 0, 3},
        {"loop 2 shown", Pixel(4, 5.1), true, Kind::Segment, 1, 1},
        {"loop 2 not shown", Pixel(4, 5.1), false, Kind::Nothing},
        {"too far", Pixel(7, 9.35), false, Kind::Nothing},
    };
    for (const HitCase& tested : cases) Check(tested, SegmentAt(View, Room(tested.TwoLoops), tested.Pixel));
    const MapTarget top = SegmentAt(View, Room(false), Pixel(7, 9.2));
    // At is the point on the segment nearest the pointer, here (7, 9) directly beneath (7, 9.2).
    EXPECT_NEAR(top.At.X, 7.0, 1e-9);
    EXPECT_NEAR(top.At.Y, 9.0, 1e-9);
}

TEST(MapEditing, FindsTheLoopAroundThePointer)
{
    const HitCase cases[] = {
        {"inside loop 1", Pixel(10, 7), false, Kind::Loop, 0},
        {"inside both, loop 2 drawn over it", Pixel(3, 3), true, Kind::Loop, 1},
        {"inside loop 2 not shown", Pixel(3, 3), false, Kind::Loop, 0},
        {"outside", Pixel(15, 4), true, Kind::Nothing},
    };
    for (const HitCase& tested : cases) Check(tested, LoopAt(View, Room(tested.TwoLoops), tested.Pixel));
    // An open loop counts as closed back to its first point.
    CalcSettings open = Room(false);
    // The last entry no longer repeats (0, 0), leaving the loop open.
    open.Loops[0].AngularPoints.back() = {14, 0.5};
    EXPECT_EQ(LoopAt(View, open, Pixel(7, 4)).What, Kind::Loop);
}

TEST(MapEditing, NumbersAClosedLoopsClosingEntryAsItsFirstPoint)
{
    const CalcSettings settings = Room(false);
    // Numbers are one-based: index 2 is point 3, and closing entry 4, repeating index 0, is point
    // 1; once the last entry differs from the first it is a point of its own, number 5.
    EXPECT_EQ(PointNumber(settings.Loops[0], 4), 1);
    EXPECT_EQ(PointNumber(settings.Loops[0], 2), 3);
    LoopSettings open = settings.Loops[0];
    open.AngularPoints.back() = {1, 0};
    EXPECT_EQ(PointNumber(open, 4), 5);
}

// Paints marks on black and returns the pixels changed.
std::vector<QPoint> MarkedPixels(const CalcSettings& settings, const EditMarks& marks)
{
    // Marks go on a copy, so any pixel differing from blank was painted.
    QImage blank(500, 400, QImage::Format_ARGB32);
    blank.fill(Qt::black);
    QImage marked = blank;
    {
        QPainter painter(&marked);
        PaintEditMarks(painter, View, settings, marks);
    }
    std::vector<QPoint> changed;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (marked.pixel(x, y) != blank.pixel(x, y)) changed.emplace_back(x, y);
    return changed;
}

// Every changed pixel lies near one of points, and each point has some.
void ExpectMarksAround(const std::vector<QPoint>& changed, const std::vector<WorldPoint>& points)
{
    // A changed pixel counts as near a point when it lies in the 25 by 25 px square centred on
    // that point's pixel, 12 px each way; one pixel may mark several points.
    std::vector<bool> marked(points.size(), false);
    for (const QPoint& pixel : changed) {
        bool near = false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QPoint centre = Pixel(points[i].X, points[i].Y).toPoint();
            if (!QRect(centre - QPoint(12, 12), QSize(25, 25)).contains(pixel)) continue;
            near = true;
            marked[i] = true;
        }
        EXPECT_TRUE(near) << pixel.x() << ", " << pixel.y();
    }
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(marked[i]) << points[i].X << ", " << points[i].Y;
}

TEST(MapEditing, MarksTheHoveredPointOrTheDraggedLoopAndNothingElse)
{
    const CalcSettings settings = Room(true);
    EXPECT_TRUE(MarkedPixels(settings, {}).empty());
    // The hovered corner at (14, 9) is marked alone; a dragged loop 2 is marked at its four
    // corners, and loop 1 and the start, final and measure points get no marks.
    ExpectMarksAround(MarkedPixels(settings, {HandleAt(View, settings, Pixel(14, 9)), {}, false}), {{14, 9}});
    const MapTarget loop2 = LoopAt(View, settings, Pixel(3, 3));
    ASSERT_EQ(loop2.Loop, 1);
    ExpectMarksAround(MarkedPixels(settings, {loop2, {}, true}), {{2, 2}, {2, 5}, {6, 5}, {6, 2}});
    EXPECT_TRUE(MarkedPixels(settings, {loop2, {}, false}).empty()); // a loop only hovered is not marked
}

TEST(MapEditing, NamesTheStepAsTheMapNumbersLoopsAndPoints)
{
    CalcSettings settings = Room(true);
    using Edit = LoopEdit::Kind;
    using Step = DesignStep::Kind;
    struct Case {
        LoopEdit Edit;
        DesignStep Expected;
    };
    // Loops become one-based and indices point numbers: loop 2's closing entry 4 is point 1,
    // inserting at index 3 of loop 1 is named point 5; closing or moving a loop names no point,
    // and the start, final and measure points name neither loop nor point.
    const Case cases[] = {
        {{Edit::MovePoint, 0, 2, {}}, {Step::MovePoint, 1, 3}},
        {{Edit::MovePoint, 1, 4, {}}, {Step::MovePoint, 2, 1}}, // the closing entry is point 1
        {{Edit::InsertPoint, 0, 3, {}}, {Step::InsertPoint, 1, 5}},
        {{Edit::DeletePoint, 1, 0, {}}, {Step::DeletePoint, 2, 1}},
        {{Edit::CloseLoop, 1, 0, {}}, {Step::CloseLoop, 2, 0}},
        {{Edit::MoveLoop, 0, 0, {1, 1}}, {Step::MoveLoop, 1, 0}},
        {{Edit::MoveStart, 0, 0, {}}, {Step::MoveStartPoint, 0, 0}},
        {{Edit::MoveFinal, 0, 0, {}}, {Step::MoveFinalPoint, 0, 0}},
        {{Edit::MoveMeasure, 0, 0, {}}, {Step::MoveMeasurePoint, 0, 0}},
    };
    for (const Case& tested : cases) {
        const DesignStep step = StepOf(settings, tested.Edit);
        EXPECT_EQ(step, tested.Expected) << static_cast<int>(tested.Edit.What) << " got " << step.Loop << "/"
                                         << step.Point;
    }
}

TEST(MapEditing, WordsTheDraggedPointAndTheRefusalsInTheLanguage)
{
    const CalcSettings settings = Room(true);
    const LanguageTexts english = testing_electrics::Shipped("English.lng");
    const LanguageTexts german = testing_electrics::Shipped("Deutsch.lng");
    const NumberLocale comma{",", "."};
    // The handle at (14, 9) is loop 1's index 2, so the status names point 3 of loop 1 and shows
    // the position passed in, not the point's own.
    const MapTarget corner = HandleAt(View, settings, Pixel(14, 9));
    EXPECT_EQ(DragStatus(settings, corner, {14.5, -0.25}, english.MapEdit, NumberLocale{}),
              "Point 3 of loop 1: X = 14.50\u00a0m, Y = -0.25\u00a0m");
    // The German texts with the comma locale give the same figures with decimal commas, two
    // decimals and a no-break space before the metre sign.
    EXPECT_EQ(DragStatus(settings, corner, {14.5, -0.25}, german.MapEdit, comma),
              "Punkt 3 von Schleife 1: X = 14,50\u00a0m, Y = -0,25\u00a0m");
    // For a loop the given values are worded as an offset, and loop index 1 is named loop 2.
    EXPECT_EQ(DragStatus(settings, {MapTarget::Kind::Loop, 1, 0, {}}, {1, 2}, english.MapEdit, NumberLocale{}),
              "Loop 2 moved by X = 1.00\u00a0m, Y = 2.00\u00a0m");
    EXPECT_EQ(DragStatus(settings, {MapTarget::Kind::MeasurePoint, 0, 0, {}}, {1, 2}, english.MapEdit, NumberLocale{}),
              "Measure point: X = 1.00\u00a0m, Y = 2.00\u00a0m");
    // The refusals quote limits of 2 and 40 angular points; EditRefusal::None gives an empty
    // string.
    EXPECT_EQ(RefusalText(EditRefusal::TooFewPoints, english.MapEdit, NumberLocale{}),
              "Not changed: a loop has at least 2 angular points.");
    EXPECT_EQ(RefusalText(EditRefusal::TooManyPoints, german.MapEdit, comma),
              "Nicht geändert: Eine Schleife hat höchstens 40 Eckpunkte.");
    EXPECT_EQ(RefusalText(EditRefusal::None, english.MapEdit, NumberLocale{}), "");
    // A translation whose pattern does not fit says so rather than showing a wrong text.
    MapEditTexts broken = english.MapEdit;
    broken.DragPoint = "Point %s";
    EXPECT_THROW(DragStatus(settings, corner, {1, 2}, broken, NumberLocale{}), FormatError);
}

} // namespace
} // namespace ferrano
