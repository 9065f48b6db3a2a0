/*
 * Finds what the pointer is on over the map and turns a hit into an edit, a history step, a status
 * line and marks. Each hit test turns model points into pixels through the view and measures
 * against HitTolerance in pixels, so the reach is the same at every zoom, and each finds nothing
 * while the view is unusable. HandlesAt ranks the points near the pointer, SegmentAt keeps the
 * nearest segment, and LoopsAt tests the loops' outlines. PaintEditMarks looks up the hovered and
 * selected targets again in the model it is given through HandlePosition, so a mark follows a
 * preview.
 */
#include "map/MapEditing.h"

#include "lang/Pattern.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace ferrano {

namespace {

double Distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

const LoopSettings& LoopOf(const CalcSettings& settings, int loop)
{
    // The index is not checked here: every caller keeps it below ShownLoops or tests it against 0
    // and 1 first.
    return settings.Loops[static_cast<std::size_t>(loop)];
}

// The entries of a loop that are drawn (none of a loop whose array is
// shorter than its count says).
int Entries(const LoopSettings& loop)
{
    return OutlinePointCount(loop);
}

WorldPoint World(const AngularPoint& point)
{
    return {point.X, point.Y};
}

// Keeps the nearest candidate; an equally near one does not replace it.
class Nearest {
public:
    void Offer(double distance, const MapTarget& target)
    {
        // The negated test also turns away a NaN distance. Because a tie does not replace the kept
        // candidate, of two segments equally near, the one offered first wins: the lower loop,
        // then the lower entry.
        if (!(distance <= HitTolerance) || distance >= m_distance) return;
        m_distance = distance;
        m_target = target;
    }
    const MapTarget& Found() const { return m_target; }

private:
    double m_distance = std::numeric_limits<double>::infinity();
    MapTarget m_target;
};

// The point of segment a-b nearest to p, as the fraction along it.
double FractionAlong(QPointF a, QPointF b, QPointF p)
{
    const QPointF d = b - a;
    const double length2 = QPointF::dotProduct(d, d);
    // A segment whose ends lie on one pixel, or a length that is not finite, gives 0, so the
    // nearest point is the segment's start.
    if (!(length2 > 0.0)) return 0.0;
    // For a=(0,0), b=(10,0) and p=(4,3) the dot product is 40 and the squared length 100, so the
    // fraction is 0.4. For p=(15,0) it would be 1.5, which is clamped to 1, the end b.
    return std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0);
}

bool Inside(const std::vector<QPointF>& polygon, QPointF p)
{
    bool inside = false;
    // This is an even-odd ray cast to the right of p: each edge whose ends lie on either side of
    // p's height and that crosses right of p flips the result. j starts at the last vertex, so the
    // last edge closes the outline back to the first point. Horizontal edges fail the first test,
    // so they are never divided by. Callers pass at least three points.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[j];
        if ((a.y() > p.y()) != (b.y() > p.y()) && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

void Ring(QPainter& painter, QPointF centre, double radius, const QColor& colour, double width, bool filled)
{
    // A white stroke 2 px wider is drawn first, under the coloured ring, so the ring shows on a
    // dark plan or field as well as on a light one.
    painter.setPen(QPen(Qt::white, width + 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(colour, width));
    QColor fill = colour;
    // An alpha of 110 out of 255 lets what is under the selected point show through its fill.
    fill.setAlpha(110);
    painter.setBrush(filled ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

int ShownLoops(const CalcSettings& settings)
{
    return settings.TwoLoops ? 2 : 1;
}

int PointNumber(const LoopSettings& loop, int entry)
{
    // In a closed loop of 4 angular points, entry 4 is the closing entry and is numbered 1, while
    // entry 2 is numbered 3.
    return entry == loop.AngularPointCount && IsClosed(loop) ? 1 : entry + 1;
}

std::vector<MapTarget> HandlesAt(const MapView& view, const CalcSettings& settings, QPointF pixel, int preferredLoop)
{
    if (!view.IsUsable()) return {};
    struct Candidate {
        double Distance;
        int Rank; // among handles at one spot: lower is taken first
        MapTarget Target;
    };
    std::vector<Candidate> found;
    // A target equal to one already found is skipped. Equality compares kind, loop and index only,
    // so a closing entry renamed to index 0 is not listed a second time.
    const auto offer = [&](WorldPoint at, int rank, const MapTarget& target) {
        const double distance = Distance(view.ToPixel(at), pixel);
        if (!(distance <= HitTolerance)) return;
        if (std::any_of(found.begin(), found.end(), [&](const Candidate& c) { return c.Target == target; })) return;
        found.push_back({distance, rank, target});
    };
    using Kind = MapTarget::Kind;
    for (int l = 0; l < ShownLoops(settings); ++l) {
        const LoopSettings& loop = LoopOf(settings, l);
        const int entries = Entries(loop);
        for (int entry = 0; entry < entries; ++entry) {
            const WorldPoint at = World(loop.AngularPoints[static_cast<std::size_t>(entry)]);
            // A closed loop's closing entry is its first point.
            const int named = entry == entries - 1 && IsClosed(loop) ? 0 : entry;
            // Rank 0 is the preferred loop's points and 1 the other loop's; the grid points follow
            // with 2, 3 and 4.
            offer(at, l == preferredLoop ? 0 : 1, {Kind::AngularPoint, l, named, at});
        }
    }
    const std::tuple<Kind, WorldPoint, int> others[] = {
        {Kind::StartPoint, {settings.StartX, settings.StartY}, 2},
        {Kind::FinalPoint, {settings.FinalX, settings.FinalY}, 3},
        {Kind::MeasurePoint, {settings.MeasurePointX, settings.MeasurePointY}, 4}};
    for (const auto& [kind, at, rank] : others) offer(at, rank, {kind, 0, 0, at});
    // Stable: of two points of one loop at one spot, the first listed.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        // Candidates are ordered by whole pixels of distance, then by rank, then by exact
        // distance. A point of the other loop at 2.3 px comes before the start point at 2.1 px,
        // since both are in pixel 2; a start point at 1.9 px still comes before both.
        return std::tuple(std::floor(a.Distance), a.Rank, a.Distance)
             < std::tuple(std::floor(b.Distance), b.Rank, b.Distance);
    });
    std::vector<MapTarget> handles;
    handles.reserve(found.size());
    for (const Candidate& candidate : found) handles.push_back(candidate.Target);
    return handles;
}

MapTarget HandleAt(const MapView& view, const CalcSettings& settings, QPointF pixel, int preferredLoop)
{
    std::vector<MapTarget> handles = HandlesAt(view, settings, pixel, preferredLoop);
    return handles.empty() ? MapTarget{} : handles.front();
}

MapTarget SegmentAt(const MapView& view, const CalcSettings& settings, QPointF pixel)
{
    Nearest nearest;
    if (!view.IsUsable()) return {};
    for (int l = 0; l < ShownLoops(settings); ++l) {
        const LoopSettings& loop = LoopOf(settings, l);
        // Each segment joins two consecutive entries. A closed loop's closing entry is its first
        // point, so the last segment leads back to the start.
        for (int entry = 0; entry + 1 < Entries(loop); ++entry) {
            const QPointF a = view.ToPixel(World(loop.AngularPoints[static_cast<std::size_t>(entry)]));
            const QPointF b = view.ToPixel(World(loop.AngularPoints[static_cast<std::size_t>(entry) + 1]));
            // The nearest point is found in pixels and turned back into metres with ToWorld to
            // give the target's At.
            const QPointF on = a + (b - a) * FractionAlong(a, b, pixel);
            nearest.Offer(Distance(on, pixel), {MapTarget::Kind::Segment, l, entry, view.ToWorld(on)});
        }
    }
    return nearest.Found();
}

std::vector<MapTarget> LoopsAt(const MapView& view, const CalcSettings& settings, QPointF pixel, int preferredLoop)
{
    if (!view.IsUsable()) return {};
    std::vector<MapTarget> loops;
    // Loops are visited from the last to the first, so loop 2 is listed before loop 1. The
    // preferred loop is then put at the front; a preferredLoop of -1 matches no loop.
    for (int l = ShownLoops(settings) - 1; l >= 0; --l) {
        const LoopSettings& loop = LoopOf(settings, l);
        std::vector<QPointF> outline;
        outline.reserve(static_cast<std::size_t>(std::max(Entries(loop), 0)));
        for (int entry = 0; entry < Entries(loop); ++entry)
            outline.push_back(view.ToPixel(World(loop.AngularPoints[static_cast<std::size_t>(entry)])));
        // An outline of fewer than three points encloses nothing; the Inside test also needs at
        // least three.
        if (outline.size() < 3 || !Inside(outline, pixel)) continue;
        const MapTarget inside{MapTarget::Kind::Loop, l, 0, view.ToWorld(pixel)};
        if (l == preferredLoop) loops.insert(loops.begin(), inside);
        else loops.push_back(inside);
    }
    return loops;
}

MapTarget LoopAt(const MapView& view, const CalcSettings& settings, QPointF pixel, int preferredLoop)
{
    std::vector<MapTarget> loops = LoopsAt(view, settings, pixel, preferredLoop);
    return loops.empty() ? MapTarget{} : loops.front();
}

std::optional<WorldPoint> HandlePosition(const CalcSettings& settings, const MapTarget& target)
{
    using Kind = MapTarget::Kind;
    switch (target.What) {
    case Kind::AngularPoint: {
        // Only loops 0 and 1 are looked up, and the index must be one of the drawn entries. A
        // target kept from before an edit that removed its point therefore gives nothing.
        if (target.Loop < 0 || target.Loop > 1) return std::nullopt;
        const LoopSettings& loop = LoopOf(settings, target.Loop);
        if (target.Index < 0 || target.Index >= Entries(loop)) return std::nullopt;
        return World(loop.AngularPoints[static_cast<std::size_t>(target.Index)]);
    }
    case Kind::StartPoint: return WorldPoint{settings.StartX, settings.StartY};
    case Kind::FinalPoint: return WorldPoint{settings.FinalX, settings.FinalY};
    case Kind::MeasurePoint: return WorldPoint{settings.MeasurePointX, settings.MeasurePointY};
    case Kind::Nothing:
    case Kind::Segment:
    case Kind::Loop: break;
    }
    return std::nullopt;
}

LoopEdit MoveHandle(const MapTarget& handle, AngularPoint to)
{
    using Kind = LoopEdit::Kind;
    switch (handle.What) {
    case MapTarget::Kind::StartPoint: return {Kind::MoveStart, 0, 0, to};
    case MapTarget::Kind::FinalPoint: return {Kind::MoveFinal, 0, 0, to};
    case MapTarget::Kind::MeasurePoint: return {Kind::MoveMeasure, 0, 0, to};
    // Any kind other than the three grid points becomes MovePoint of the target's loop and index,
    // whatever its kind.
    default: return {Kind::MovePoint, handle.Loop, handle.Index, to};
    }
}

DesignStep StepOf(const CalcSettings& before, const LoopEdit& edit)
{
    using Kind = DesignStep::Kind;
    const int loop = edit.Loop + 1;
    const auto pointNumber = [&] {
        // A loop outside 0 and 1 has no loop to consult, so the point is numbered index + 1,
        // without the closing-entry rule.
        if (edit.Loop < 0 || edit.Loop > 1) return edit.Index + 1;
        return PointNumber(LoopOf(before, edit.Loop), edit.Index);
    };
    switch (edit.What) {
    case LoopEdit::Kind::MovePoint: return {Kind::MovePoint, loop, pointNumber()};
    // The new point follows the segment's start, which is point Index + 1. A point put on the
    // segment from entry 0 therefore becomes point 2.
    case LoopEdit::Kind::InsertPoint: return {Kind::InsertPoint, loop, edit.Index + 2}; // after the segment's start
    case LoopEdit::Kind::DeletePoint: return {Kind::DeletePoint, loop, pointNumber()};
    case LoopEdit::Kind::CloseLoop: return {Kind::CloseLoop, loop};
    case LoopEdit::Kind::MoveLoop: return {Kind::MoveLoop, loop};
    case LoopEdit::Kind::MoveStart: return {Kind::MoveStartPoint};
    case LoopEdit::Kind::MoveFinal: return {Kind::MoveFinalPoint};
    case LoopEdit::Kind::MoveMeasure: return {Kind::MoveMeasurePoint};
    }
    // Reached only by a value outside the listed kinds; it gives an empty step.
    return {};
}

std::string DragStatus(const CalcSettings& model, const MapTarget& dragged, WorldPoint at, const MapEditTexts& texts,
                       const NumberLocale& locale)
{
    using Kind = MapTarget::Kind;
    switch (dragged.What) {
    case Kind::AngularPoint: {
        if (dragged.Loop < 0 || dragged.Loop > 1) return {};
        // The point and loop numbers are passed as 32-bit integers, with the point numbered as in
        // the model where the drag began, then the position in metres, in that order for the
        // pattern.
        const FormatArg values[] = {static_cast<std::int32_t>(PointNumber(LoopOf(model, dragged.Loop), dragged.Index)),
                                    static_cast<std::int32_t>(dragged.Loop + 1), at.X, at.Y};
        return FormatPattern(texts.DragPoint, values, locale);
    }
    case Kind::Loop: {
        // For a loop, at is the distance it has been moved, not a position.
        const FormatArg values[] = {static_cast<std::int32_t>(dragged.Loop + 1), at.X, at.Y};
        return FormatPattern(texts.DragLoop, values, locale);
    }
    case Kind::StartPoint:
    case Kind::FinalPoint:
    case Kind::MeasurePoint: {
        const FormatArg values[] = {at.X, at.Y};
        const std::string& pattern = dragged.What == Kind::StartPoint ? texts.DragStart
                                   : dragged.What == Kind::FinalPoint ? texts.DragFinal
                                                                      : texts.DragMeasure;
        return FormatPattern(pattern, values, locale);
    }
    case Kind::Nothing:
    case Kind::Segment: break;
    }
    return {};
}

std::string RefusalText(EditRefusal refusal, const MapEditTexts& texts, const NumberLocale& locale)
{
    switch (refusal) {
    case EditRefusal::OnAnotherPoint: return texts.RefusedOnPoint;
    case EditRefusal::ZeroLength: return texts.RefusedZeroLength;
    case EditRefusal::OutOfRange: return texts.RefusedOutOfRange;
    // The two limits are filled into their patterns; the other refusals are fixed texts.
    case EditRefusal::TooManyPoints: {
        const FormatArg values[] = {MaxAngularPoints};
        return FormatPattern(texts.RefusedTooMany, values, locale);
    }
    case EditRefusal::TooFewPoints: {
        const FormatArg values[] = {MinAngularPoints};
        return FormatPattern(texts.RefusedTooFew, values, locale);
    }
    case EditRefusal::None:
    case EditRefusal::NoSuchPoint:
    case EditRefusal::AlreadyClosed: break;
    }
    return {};
}

void PaintEditMarks(QPainter& painter, const MapView& view, const CalcSettings& settings, const EditMarks& marks)
{
    if (!view.IsUsable()) return;
    painter.save();
    // The clip keeps a ring near the edge of the map area from being drawn over what surrounds it.
    painter.setClipRect(view.Pixels());
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The selected ring is drawn first and the hovered ring last, so the hovered ring lies on top
    // where both are on one point.
    if (const auto selected = HandlePosition(settings, marks.Selected))
        Ring(painter, view.ToPixel(*selected), HitTolerance + 3.0, QColor(230, 120, 0), 2.0, true);
    // A loop dragged whole: each of its points ringed.
    if (marks.Dragging && marks.Hovered.What == MapTarget::Kind::Loop && marks.Hovered.Loop >= 0
        && marks.Hovered.Loop < ShownLoops(settings)) {
        const LoopSettings& loop = LoopOf(settings, marks.Hovered.Loop);
        for (int entry = 0; entry < Entries(loop); ++entry)
            Ring(painter, view.ToPixel(World(loop.AngularPoints[static_cast<std::size_t>(entry)])), HitTolerance,
                 QColor(0, 90, 200), 2.0, false);
    }
    // While dragging, the ring grows from 2 to 4 px beyond the tolerance and its line from 2 to 3
    // px.
    if (const auto hovered = HandlePosition(settings, marks.Hovered))
        Ring(painter, view.ToPixel(*hovered), HitTolerance + (marks.Dragging ? 4.0 : 2.0), QColor(0, 90, 200),
             marks.Dragging ? 3.0 : 2.0, false);
    // Restoring undoes the clip, the antialiasing, the pen and the brush set above, leaving the
    // painter as the caller handed it.
    painter.restore();
}

} // namespace ferrano
