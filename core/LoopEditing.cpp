/*
 * Edits the angular points of the two loops in CalcSettings, and the start, final and measure
 * points, returning an EditRefusal that says why an edit was not made. Each loop edit first checks
 * the loop with EditableLoop. It then works on a copy of the point array and writes it back only
 * through Store, so a refused edit leaves the loop as it was, and AngularPointCount stays one less
 * than the array's size. A closed loop repeats its first point as its last entry, and the edits
 * keep the two equal. Apply sends one LoopEdit to the matching function.
 */
#include "core/LoopEditing.h"

#include "core/FieldChecks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ferrano {

namespace {

// Beyond 2^52 every double is a whole number: multiples of a step finer
// than 1 / perMetre cannot be told apart there any more.
constexpr double WholeNumbersFrom = 4503599627370496.0;

// A point is accepted only when both its co-ordinates pass IsDecimalFieldValue.
bool Acceptable(AngularPoint point)
{
    return IsDecimalFieldValue(point.X) && IsDecimalFieldValue(point.Y);
}

// The loop with a consistent array, or none.
LoopSettings* EditableLoop(CalcSettings& settings, int loop)
{
    // Only loops 0 and 1 exist. A count outside its limits, or an array that is not count + 1
    // entries long, makes every loop edit refuse.
    if (loop < 0 || loop > 1) return nullptr;
    LoopSettings& found = settings.Loops[static_cast<std::size_t>(loop)];
    const auto count = found.AngularPointCount;
    if (count < MinAngularPoints || count > MaxAngularPoints) return nullptr;
    if (found.AngularPoints.size() != static_cast<std::size_t>(count) + 1) return nullptr;
    return &found;
}

bool AllAtOnePlace(const std::vector<AngularPoint>& points)
{
    // An empty list counts as all at one place, since all_of never calls the lambda then.
    return std::all_of(points.begin(), points.end(), [&](const AngularPoint& point) { return point == points[0]; });
}

// Whether to lies on an entry of points other than skip and skipToo.
bool OnOtherEntry(const std::vector<AngularPoint>& points, AngularPoint to, std::size_t skip, std::size_t skipToo)
{
    for (std::size_t entry = 0; entry < points.size(); ++entry)
        if (entry != skip && entry != skipToo && points[entry] == to) return true;
    return false;
}

// Stores points into loop unless they are all at one place.
EditRefusal Store(LoopSettings& loop, std::vector<AngularPoint> points)
{
    // Any edit that would leave the loop with no length fails here with ZeroLength. The count is
    // always set from the array, so the two cannot drift apart.
    if (AllAtOnePlace(points)) return EditRefusal::ZeroLength;
    loop.AngularPointCount = static_cast<std::int32_t>(points.size()) - 1;
    loop.AngularPoints = std::move(points);
    return EditRefusal::None;
}

EditRefusal MovePointOf(double& x, double& y, AngularPoint to)
{
    // The refusal comes before either co-ordinate is written, so a point is never half moved.
    if (!Acceptable(to)) return EditRefusal::OutOfRange;
    x = to.X;
    y = to.Y;
    return EditRefusal::None;
}

} // namespace

double Snapped(double value, double step)
{
    // A step that is not positive and finite, or a value that is not finite, leaves the value as
    // it is.
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(value)) return value;
    // Dividing by the whole number of steps in a metre gives the double
    // nearest the decimal (0.15, not 3 * 0.05 = 0.15000000000000002).
    const double perMetre = std::round(1.0 / step);
    // perMetre below 1 means a step above 2 m. The value is returned unsnapped then, and also
    // where value times perMetre reaches 2^52.
    if (perMetre < 1.0 || !(std::fabs(value) * perMetre < WholeNumbersFrom)) return value;
    // E.g. a step of 0.05 gives perMetre 20, and 0.151 becomes round(3.02) / 20 = 3 / 20 = 0.15.
    const double snapped = std::round(value * perMetre) / perMetre;
    // A small negative value rounds to -0.0, which is turned into 0.0 here.
    return snapped == 0.0 ? 0.0 : snapped;
}

AngularPoint Snapped(AngularPoint point, double step)
{
    return {Snapped(point.X, step), Snapped(point.Y, step)};
}

bool IsClosed(const LoopSettings& loop)
{
    // An empty array counts as open.
    return !loop.AngularPoints.empty() && loop.AngularPoints.front() == loop.AngularPoints.back();
}

EditRefusal MoveAngularPoint(CalcSettings& settings, int loop, int index, AngularPoint to)
{
    LoopSettings* edited = EditableLoop(settings, loop);
    // index runs from 0 to AngularPointCount, since the array has one entry more than the count.
    if (!edited || index < 0 || index > edited->AngularPointCount) return EditRefusal::NoSuchPoint;
    if (!Acceptable(to)) return EditRefusal::OutOfRange;
    std::vector<AngularPoint> points = edited->AngularPoints;
    const auto entry = static_cast<std::size_t>(index);
    const std::size_t last = points.size() - 1;
    const bool ends = entry == 0 || entry == last;
    // The first and the last entry may meet: in a closed loop they are one
    // point, and an open loop whose end is dropped on its start is closed.
    const std::size_t partner = !ends ? entry : entry == 0 ? last : 0;
    // An interior point skips only itself, since partner equals entry, so it may land on neither
    // end. An end may land on the other end.
    if (OnOtherEntry(points, to, entry, partner)) return EditRefusal::OnAnotherPoint;
    // Moving either end of a closed loop moves both entries and keeps it closed. In an open loop
    // only the named entry changes.
    if (ends && IsClosed(*edited)) points.front() = points.back() = to;
    else points[entry] = to;
    return Store(*edited, std::move(points));
}

EditRefusal InsertAngularPoint(CalcSettings& settings, int loop, int segment, AngularPoint at)
{
    LoopSettings* edited = EditableLoop(settings, loop);
    // segment names the side from entry segment to segment + 1, so it runs from 0 to
    // AngularPointCount - 1. E.g. inserting X on segment 1 of A, B, C, A gives A, B, X, C, A.
    if (!edited || segment < 0 || segment >= edited->AngularPointCount) return EditRefusal::NoSuchPoint;
    if (edited->AngularPointCount >= MaxAngularPoints) return EditRefusal::TooManyPoints;
    if (!Acceptable(at)) return EditRefusal::OutOfRange;
    std::vector<AngularPoint> points = edited->AngularPoints;
    // A point already on any entry, the closing repeat included, is refused.
    if (std::find(points.begin(), points.end(), at) != points.end()) return EditRefusal::OnAnotherPoint;
    points.insert(points.begin() + segment + 1, at);
    return Store(*edited, std::move(points));
}

EditRefusal DeleteAngularPoint(CalcSettings& settings, int loop, int index)
{
    LoopSettings* edited = EditableLoop(settings, loop);
    if (!edited || index < 0 || index > edited->AngularPointCount) return EditRefusal::NoSuchPoint;
    if (edited->AngularPointCount <= MinAngularPoints) return EditRefusal::TooFewPoints;
    std::vector<AngularPoint> points = edited->AngularPoints;
    // In a closed loop, index 0 and index AngularPointCount name the same point.
    const bool first = index == 0 || index == edited->AngularPointCount;
    if (first && IsClosed(*edited)) {
        // Dropping the front and copying the new front over the last entry keeps the loop closed:
        // deleting the start of A, B, C, D, A gives B, C, D, B.
        points.erase(points.begin());
        points.back() = points.front();
    } else points.erase(points.begin() + index);
    return Store(*edited, std::move(points));
}

EditRefusal CloseLoop(CalcSettings& settings, int loop)
{
    LoopSettings* edited = EditableLoop(settings, loop);
    if (!edited) return EditRefusal::NoSuchPoint;
    if (IsClosed(*edited)) return EditRefusal::AlreadyClosed;
    std::vector<AngularPoint> points = edited->AngularPoints;
    // At MaxAngularPoints the array cannot grow. The last entry is overwritten by the first point
    // instead, dropping that point and keeping the count.
    if (edited->AngularPointCount < MaxAngularPoints) points.push_back(points.front());
    else points.back() = points.front();
    return Store(*edited, std::move(points));
}

EditRefusal MoveLoop(CalcSettings& settings, int loop, double dx, double dy)
{
    LoopSettings* edited = EditableLoop(settings, loop);
    if (!edited) return EditRefusal::NoSuchPoint;
    std::vector<AngularPoint> points = edited->AngularPoints;
    // A single shifted point outside the accepted range refuses the whole move, and the copy is
    // dropped.
    for (AngularPoint& point : points) {
        point = {point.X + dx, point.Y + dy};
        if (!Acceptable(point)) return EditRefusal::OutOfRange;
    }
    return Store(*edited, std::move(points));
}

EditRefusal MoveStartPoint(CalcSettings& settings, AngularPoint to)
{
    return MovePointOf(settings.StartX, settings.StartY, to);
}

EditRefusal MoveFinalPoint(CalcSettings& settings, AngularPoint to)
{
    return MovePointOf(settings.FinalX, settings.FinalY, to);
}

EditRefusal MoveMeasurePoint(CalcSettings& settings, AngularPoint to)
{
    return MovePointOf(settings.MeasurePointX, settings.MeasurePointY, to);
}

EditRefusal Apply(CalcSettings& settings, const LoopEdit& edit)
{
    using Kind = LoopEdit::Kind;
    switch (edit.What) {
    case Kind::MovePoint: return MoveAngularPoint(settings, edit.Loop, edit.Index, edit.To);
    // For InsertPoint, Index names the segment, not a point.
    case Kind::InsertPoint: return InsertAngularPoint(settings, edit.Loop, edit.Index, edit.To);
    case Kind::DeletePoint: return DeleteAngularPoint(settings, edit.Loop, edit.Index);
    case Kind::CloseLoop: return CloseLoop(settings, edit.Loop);
    // For MoveLoop, To carries the shift dx, dy rather than a position.
    case Kind::MoveLoop: return MoveLoop(settings, edit.Loop, edit.To.X, edit.To.Y);
    case Kind::MoveStart: return MoveStartPoint(settings, edit.To);
    case Kind::MoveFinal: return MoveFinalPoint(settings, edit.To);
    case Kind::MoveMeasure: return MoveMeasurePoint(settings, edit.To);
    }
    // Reached only by a Kind value outside those listed.
    return EditRefusal::NoSuchPoint;
}

} // namespace ferrano
