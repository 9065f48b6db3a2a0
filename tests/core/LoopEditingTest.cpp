/*
 * Tests the loop-editing operations on a CalcSettings model: snapping a value to a step, moving,
 * inserting and deleting angular points, closing and shifting a loop, moving the grid corners and
 * measure point, and applying a described edit. Each loop case builds a model whose first loop
 * holds given points and runs one edit on it. Check then compares the refusal code. A refused edit
 * must leave the whole model equal to the copy taken before. An accepted one must leave the
 * expected points, a count one less than the list's size, and loop 2 as it was. A loop counts as
 * closed when its last entry equals its first, and the cases show which edits keep both ends
 * together.
 */
#include "core/LoopEditing.h"

#include "core/FieldChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ferrano {
namespace {

using Points = std::vector<AngularPoint>;

// Non-finite inputs: Snapped passes them through, and the edits refuse them as OutOfRange.
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// A model whose loop 1 holds points (count: one less).
CalcSettings WithLoop(const Points& points)
{
    CalcSettings settings;
    // Starting from the defaults makes every field other than loop 1's points a known value, which
    // lets Check compare whole models. The second argument is stored in Date and is left empty
    // here.
    SetDefaults(settings, "");
    // The count is the number of segments. Room's five entries give 4, the relation Check verifies
    // after every accepted edit.
    settings.Loops[0].AngularPointCount = static_cast<std::int32_t>(points.size()) - 1;
    settings.Loops[0].AngularPoints = points;
    return settings;
}

// A closed rectangle: four corners and a fifth entry repeating the first.
const Points Room{{0, 0}, {0, 9}, {14, 9}, {14, 0}, {0, 0}};
// The same corners without the closing entry, so the count is 3 and the ends differ.
const Points OpenChain{{0, 0}, {0, 9}, {14, 9}, {14, 0}};

TEST(Snapped, RoundsToTheNearestStepAsTheDecimalIsWritten)
{
    struct Case {
        double Value, Step, Expected;
    };
    // Values already on the step, even one as large as 4503599627370.4, come back unchanged.
    // 45035996273.704 drops its third decimal to 45035996273.7. A step of 0 leaves any value free.
    const Case cases[] = {
        {0.149, 0.05, 0.15}, // the double nearest 0.15, not 3 * 0.05
        {0.124, 0.05, 0.1},
        {0.125, 0.05, 0.15}, // halves away from zero
        {-0.125, 0.05, -0.15},
        {1.2345, 0.01, 1.23},
        {7.26, 0.5, 7.5},
        {7.24, 0.5, 7.0},
        {-3.04, 0.1, -3.0},
        {2.71828, 0.0, 2.71828}, // free
        {1e300, 0.05, 1e300},    // beyond every finer step: as it is
        {-LargestDecimalFieldValue, 0.01, -LargestDecimalFieldValue},
        {4503599627370.4, 0.01, 4503599627370.4},
        {45035996273.704, 0.01, 45035996273.7},
    };
    // EXPECT_EQ is exact, so each expected value must be the very double Snapped returns, not one
    // merely close to it.
    for (const Case& tested : cases)
        EXPECT_EQ(Snapped(tested.Value, tested.Step), tested.Expected) << tested.Value << " to " << tested.Step;
}

TEST(Snapped, NeverGivesMinusZeroNorTurnsBadInputIntoNumbers)
{
    // Minus zero and negative values that round to zero must come back as plus zero. The two zeros
    // compare equal, so signbit is what tells them apart.
    for (const double value : {-0.0, -0.001, -0.02}) {
        const double snapped = Snapped(value, 0.05);
        EXPECT_EQ(snapped, 0.0);
        EXPECT_FALSE(std::signbit(snapped)) << value;
    }
    // A NaN or infinite value stays as it is rather than becoming a number. A NaN or negative step
    // leaves the value untouched, like a step of 0.
    EXPECT_TRUE(std::isnan(Snapped(NotANumber, 0.05)));
    EXPECT_EQ(Snapped(-Infinity, 0.05), -Infinity);
    EXPECT_EQ(Snapped(1.234, NotANumber), 1.234);
    EXPECT_EQ(Snapped(1.234, -0.05), 1.234);
}

// One operation on a loop and the points it must leave, or its refusal
// with the points unchanged.
struct LoopCase {
    std::string Name;
    Points Before;
    // Runs the operation on the model under test and returns its refusal code. The cases build
    // these edits from lambdas that capture the index and target by value.
    std::function<EditRefusal(CalcSettings&)> Edit;
    EditRefusal Expected;
    Points After; // when accepted
};

void Check(const LoopCase& tested)
{
    SCOPED_TRACE(tested.Name);
    CalcSettings settings = WithLoop(tested.Before);
    // The copy is taken before the edit so that a refusal can be checked against every field, not
    // only the points.
    const CalcSettings before = settings;
    EXPECT_EQ(tested.Edit(settings), tested.Expected);
    if (tested.Expected != EditRefusal::None) {
        EXPECT_EQ(settings, before);
        return;
    }
    const LoopSettings& loop = settings.Loops[0];
    EXPECT_EQ(loop.AngularPoints, tested.After);
    // Every accepted edit must keep the count one less than the list's size, as WithLoop set it
    // up.
    EXPECT_EQ(static_cast<std::size_t>(loop.AngularPointCount) + 1, loop.AngularPoints.size());
    // The edits here all name loop index 0, so the second loop must be left exactly as it was.
    EXPECT_EQ(settings.Loops[1], before.Loops[1]);
}

TEST(LoopEditing, MovesAPointAndKeepsAClosedLoopClosed)
{
    // The index runs over list entries, so on Room both 0 and 4 name the shared start.
    const auto move = [](int index, AngularPoint to) {
        return [=](CalcSettings& settings) { return MoveAngularPoint(settings, 0, index, to); };
    };
    // On a closed loop, moving entry 0 or the closing entry 4 moves both, since they are one
    // point. On an open loop only the named entry moves, and moving its end onto its start is
    // accepted and leaves the loop closed. Landing on any other point is refused. Landing on the
    // point's own place is accepted with nothing changed.
    const LoopCase cases[] = {
        {"a middle point", Room, move(2, {15, 10}), EditRefusal::None, {{0, 0}, {0, 9}, {15, 10}, {14, 0}, {0, 0}}},
        {"the first point", Room, move(0, {-1, -1}), EditRefusal::None, {{-1, -1}, {0, 9}, {14, 9}, {14, 0}, {-1, -1}}},
        {"the closing entry", Room, move(4, {1, 1}), EditRefusal::None, {{1, 1}, {0, 9}, {14, 9}, {14, 0}, {1, 1}}},
        {"an open loop's first point alone",
         OpenChain,
         move(0, {1, 1}),
         EditRefusal::None,
         {{1, 1}, {0, 9}, {14, 9}, {14, 0}}},
        {"an open loop's end on its start closes it",
         OpenChain,
         move(3, {0, 0}),
         EditRefusal::None,
         {{0, 0}, {0, 9}, {14, 9}, {0, 0}}},
        {"onto another point", Room, move(2, {14, 0}), EditRefusal::OnAnotherPoint, {}},
        {"the first point onto another", Room, move(4, {0, 9}), EditRefusal::OnAnotherPoint, {}},
        {"onto itself", Room, move(2, {14, 9}), EditRefusal::None, Room},
        {"a two-point loop onto its other point",
         {{0, 0}, {5, 0}, {0, 0}},
         move(1, {0, 0}),
         EditRefusal::OnAnotherPoint,
         {}},
        {"a loop that ends at one place", {{0, 0}, {5, 0}, {5, 0}}, move(0, {5, 0}), EditRefusal::OnAnotherPoint, {}},
        {"no such point", Room, move(5, {1, 1}), EditRefusal::NoSuchPoint, {}},
        {"a negative index", Room, move(-1, {1, 1}), EditRefusal::NoSuchPoint, {}},
        {"infinite", Room, move(1, {Infinity, 0}), EditRefusal::OutOfRange, {}},
        {"not a number", Room, move(1, {0, NotANumber}), EditRefusal::OutOfRange, {}},
        {"beyond the fields", Room, move(1, {0, -std::numeric_limits<double>::max()}), EditRefusal::OutOfRange, {}},
        {"the largest a field takes",
         Room,
         move(1, {0, LargestDecimalFieldValue}),
         EditRefusal::None,
         {{0, 0}, {0, LargestDecimalFieldValue}, {14, 9}, {14, 0}, {0, 0}}},
    };
    for (const LoopCase& tested : cases) Check(tested);
}

TEST(LoopEditing, InsertsAndDeletesWithinTheCapacity)
{
    // The new point goes between entries segment and segment + 1. On Room the segments run 0 to 3,
    // so segment 4 is refused.
    const auto insert = [](int segment, AngularPoint at) {
        return [=](CalcSettings& settings) { return InsertAngularPoint(settings, 0, segment, at); };
    };
    const auto erase = [](int index) {
        return [=](CalcSettings& settings) { return DeleteAngularPoint(settings, 0, index); };
    };
    Points full;
    // A closed loop at capacity: MaxAngularPoints distinct points alternating between y 0 and y 1,
    // then the first point repeated. Any further insert would pass the count limit.
    for (int n = 0; n < MaxAngularPoints; ++n) full.push_back({static_cast<double>(n), n % 2 * 1.0});
    full.push_back(full.front());
    const Points triangle{{0, 0}, {0, 9}, {14, 9}, {0, 0}};
    // Deleting either end of a closed loop drops the shared start, and {0, 9} becomes both first
    // and last. Deleting an end of an open loop drops only that entry. A closed loop may not go
    // below two segments. A delete that would leave every entry at one place is refused as
    // ZeroLength.
    const LoopCase cases[] = {
        {"into the first segment",
         Room,
         insert(0, {0, 4}),
         EditRefusal::None,
         {{0, 0}, {0, 4}, {0, 9}, {14, 9}, {14, 0}, {0, 0}}},
        {"into the closing segment",
         Room,
         insert(3, {7, 0}),
         EditRefusal::None,
         {{0, 0}, {0, 9}, {14, 9}, {14, 0}, {7, 0}, {0, 0}}},
        {"onto a point", Room, insert(1, {14, 9}), EditRefusal::OnAnotherPoint, {}},
        {"no such segment", Room, insert(4, {7, 0}), EditRefusal::NoSuchPoint, {}},
        {"beyond the capacity", full, insert(0, {0.5, 0.5}), EditRefusal::TooManyPoints, {}},
        {"not finite", Room, insert(0, {NotANumber, 1}), EditRefusal::OutOfRange, {}},
        {"a middle point", Room, erase(2), EditRefusal::None, {{0, 0}, {0, 9}, {14, 0}, {0, 0}}},
        {"the first point of a closed loop", Room, erase(0), EditRefusal::None, {{0, 9}, {14, 9}, {14, 0}, {0, 9}}},
        {"the closing entry of a closed loop", Room, erase(4), EditRefusal::None, {{0, 9}, {14, 9}, {14, 0}, {0, 9}}},
        {"an open loop's end", OpenChain, erase(3), EditRefusal::None, {{0, 0}, {0, 9}, {14, 9}}},
        {"an open loop's start", OpenChain, erase(0), EditRefusal::None, {{0, 9}, {14, 9}, {14, 0}}},
        {"down to two points", triangle, erase(1), EditRefusal::None, {{0, 0}, {14, 9}, {0, 0}}},
        {"below two points", {{0, 0}, {14, 9}, {0, 0}}, erase(1), EditRefusal::TooFewPoints, {}},
        {"leaving a loop at one place", {{3, 3}, {3, 3}, {5, 5}, {3, 3}}, erase(2), EditRefusal::ZeroLength, {}},
        {"no such point", Room, erase(5), EditRefusal::NoSuchPoint, {}},
    };
    for (const LoopCase& tested : cases) Check(tested);
}

TEST(LoopEditing, ClosesAnOpenLoopAndMovesAWholeOne)
{
    const auto close = [](CalcSettings& settings) { return CloseLoop(settings, 0); };
    const auto shift = [](double dx, double dy) {
        return [=](CalcSettings& settings) { return MoveLoop(settings, 0, dx, dy); };
    };
    Points fullOpen;
    // MaxAngularPoints + 1 distinct entries give an open loop at full count. Closing it cannot
    // append an entry, so, as the case's name says, its last entry is moved onto its start
    // instead.
    for (int n = 0; n <= MaxAngularPoints; ++n) fullOpen.push_back({static_cast<double>(n), 1.0});
    Points fullClosed = fullOpen;
    fullClosed.back() = fullClosed.front();
    // A shift adds the delta to every entry, the closing one included. A delta that pushes any
    // coordinate past the fields' limits is refused and leaves the loop as it was, and so is an
    // infinite delta.
    const LoopCase cases[] = {
        {"an open loop", OpenChain, close, EditRefusal::None, Room},
        {"a closed one", Room, close, EditRefusal::AlreadyClosed, {}},
        {"a full one: its end moves onto its start", fullOpen, close, EditRefusal::None, fullClosed},
        {"by a delta",
         Room,
         shift(1.5, -2),
         EditRefusal::None,
         {{1.5, -2}, {1.5, 7}, {15.5, 7}, {15.5, -2}, {1.5, -2}}},
        {"beyond the fields", Room, shift(0, std::numeric_limits<double>::max()), EditRefusal::OutOfRange, {}},
        {"by infinity", Room, shift(Infinity, 0), EditRefusal::OutOfRange, {}},
    };
    for (const LoopCase& tested : cases) Check(tested);
}

TEST(LoopEditing, RefusesALoopWhoseArrayDoesNotMatchItsCount)
{
    CalcSettings settings = WithLoop(Room);
    // Room has five entries, so a count of 5 claims six and the array no longer matches. Each
    // point edit is then refused as NoSuchPoint, even with indices Room itself holds. MoveLoop,
    // called here with loop index 2, is refused the same way.
    settings.Loops[0].AngularPointCount = 5;
    const CalcSettings before = settings;
    EXPECT_EQ(MoveAngularPoint(settings, 0, 1, {3, 3}), EditRefusal::NoSuchPoint);
    EXPECT_EQ(InsertAngularPoint(settings, 0, 4, {3, 3}), EditRefusal::NoSuchPoint);
    EXPECT_EQ(DeleteAngularPoint(settings, 0, 5), EditRefusal::NoSuchPoint);
    EXPECT_EQ(MoveLoop(settings, 2, 1, 1), EditRefusal::NoSuchPoint);
    EXPECT_EQ(settings, before);
}

TEST(LoopEditing, MovesTheGridCornersAndTheMeasurePointWithinTheFields)
{
    CalcSettings settings = WithLoop(Room);
    EXPECT_EQ(MoveStartPoint(settings, {-1, -2}), EditRefusal::None);
    EXPECT_EQ(MoveFinalPoint(settings, {-1, 8}), EditRefusal::None); // no width: the fields take it too
    EXPECT_EQ(MoveMeasurePoint(settings, {3, 4}), EditRefusal::None);
    EXPECT_EQ(settings.StartX, -1);
    EXPECT_EQ(settings.StartY, -2);
    EXPECT_EQ(settings.FinalX, -1);
    EXPECT_EQ(settings.FinalY, 8);
    EXPECT_EQ(settings.MeasurePointX, 3);
    EXPECT_EQ(settings.MeasurePointY, 4);
    // The copy is taken after the accepted moves, so the refused moves below are checked against
    // the moved corners.
    const CalcSettings before = settings;
    EXPECT_EQ(MoveStartPoint(settings, {NotANumber, 0}), EditRefusal::OutOfRange);
    EXPECT_EQ(MoveFinalPoint(settings, {0, Infinity}), EditRefusal::OutOfRange);
    // max() is finite but beyond what a field takes, so it is refused just like NaN and infinity.
    EXPECT_EQ(MoveMeasurePoint(settings, {std::numeric_limits<double>::max(), 0}), EditRefusal::OutOfRange);
    EXPECT_EQ(settings, before);
}

TEST(LoopEditing, AppliesADescribedEditAsItsOperation)
{
    // The same edits go to two copies, one through Apply with a LoopEdit and one by the direct
    // call. Each refusal code and the final models must match.
    CalcSettings direct = WithLoop(Room), described = WithLoop(Room);
    using Kind = LoopEdit::Kind;
    // The LoopEdit fields in braced order: kind, loop index, point or segment index, then a point
    // that is the target or, for MoveLoop, the delta.
    EXPECT_EQ(Apply(described, {Kind::InsertPoint, 0, 1, {7, 9}}), InsertAngularPoint(direct, 0, 1, {7, 9}));
    EXPECT_EQ(Apply(described, {Kind::MovePoint, 0, 5, {1, 1}}), MoveAngularPoint(direct, 0, 5, {1, 1}));
    EXPECT_EQ(Apply(described, {Kind::MoveLoop, 0, 0, {2, 3}}), MoveLoop(direct, 0, 2, 3));
    EXPECT_EQ(Apply(described, {Kind::DeletePoint, 0, 2, {}}), DeleteAngularPoint(direct, 0, 2));
    EXPECT_EQ(Apply(described, {Kind::MoveMeasure, 0, 0, {4, 4}}), MoveMeasurePoint(direct, {4, 4}));
    EXPECT_EQ(described, direct);
    // Trace: inserting {7, 9} into segment 1 gives six entries. Moving the closing entry 5 to {1,
    // 1} moves the start too. Shifting by (2, 3) gives {3, 4}, {2, 12}, {9, 12}, {16, 12}, {16,
    // 3}, {3, 4}, and deleting entry 2 drops {9, 12}. Moving the measure point leaves the points
    // alone.
    EXPECT_EQ(described.Loops[0].AngularPoints, (Points{{3, 4}, {2, 12}, {16, 12}, {16, 3}, {3, 4}}));
}

} // namespace
} // namespace ferrano
