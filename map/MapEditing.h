#pragma once

// What the pointer is on when the user edits the map, found in pixels
// through the view: an angular point, a segment of a loop, the inside of a
// loop, the grid's start and final points, the measure point. And the
// marks that show the user what is hovered, selected and dragged. Only the
// loops the map shows count: loop 2 only with two loops.

#include "core/LoopEditing.h"
#include "core/LoopModel.h"
#include "core/NumberText.h"
#include "design/DesignDocument.h"
#include "lang/TextTables.h"
#include "map/MapView.h"

#include <QPointF>

#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace ferrano {

// How far from a point or a line, in pixels, the pointer still hits it.
inline constexpr double HitTolerance = 6.0;

struct MapTarget {
    enum class Kind { Nothing, AngularPoint, Segment, Loop, StartPoint, FinalPoint, MeasurePoint };
    Kind What = Kind::Nothing;
    int Loop = 0;  // from 0
    int Index = 0; // AngularPoint: the entry (never a closed loop's closing one); Segment: from entry Index
    WorldPoint At; // the point hit; Segment: the nearest point on the segment; Loop: the pointer

    bool Hit() const { return What != Kind::Nothing; }
    friend bool operator==(const MapTarget& a, const MapTarget& b)
    {
        return a.What == b.What && a.Loop == b.Loop && a.Index == b.Index;
    }
};

// The loops the map shows, as model indices from 0.
int ShownLoops(const CalcSettings& settings);

// The number the map gives an angular point (from 1): a closed loop's
// closing entry is its point 1.
int PointNumber(const LoopSettings& loop, int entry);

// Every angular point, grid corner and measure point within the tolerance
// of pixel, the one a press takes first at the front: the nearest; of those
// within the same whole pixel (points drawn at one spot, as after a loop is
// copied), an angular point of preferredLoop (from 0) first, then of the
// other loop, then the start, the final and the measure point. A closed
// loop's closing entry is its point 1, listed once.
std::vector<MapTarget> HandlesAt(const MapView& view, const CalcSettings& settings, QPointF pixel,
                                 int preferredLoop = 0);
// The front of HandlesAt; nothing when none is near.
MapTarget HandleAt(const MapView& view, const CalcSettings& settings, QPointF pixel, int preferredLoop = 0);
// The segment of a loop nearest to pixel within the tolerance, with the
// point on it nearest to pixel.
MapTarget SegmentAt(const MapView& view, const CalcSettings& settings, QPointF pixel);
// The loops pixel is inside of (each outline closed back to its first
// point), the one a Ctrl press takes first at the front: preferredLoop
// (from 0), then loop 2 before loop 1, as it is drawn over it; a
// preferredLoop of -1 prefers none.
std::vector<MapTarget> LoopsAt(const MapView& view, const CalcSettings& settings, QPointF pixel,
                               int preferredLoop = -1);
// The front of LoopsAt; nothing outside every loop.
MapTarget LoopAt(const MapView& view, const CalcSettings& settings, QPointF pixel, int preferredLoop = -1);

// Where a handle lies in a model (the model may have changed since it was
// hit: a preview); none for a target that is not there.
std::optional<WorldPoint> HandlePosition(const CalcSettings& settings, const MapTarget& target);

// The edit that moves a handle to a place.
LoopEdit MoveHandle(const MapTarget& handle, AngularPoint to);

// The step of the history an edit of before makes, named as the map
// numbers loops and points (from 1).
DesignStep StepOf(const CalcSettings& before, const LoopEdit& edit);

// The status line while a handle is dragged to at, or a loop by the
// distance at; the points' numbers are those of model, the one the drag
// began on. Raises FormatError for a pattern that does not fit.
std::string DragStatus(const CalcSettings& model, const MapTarget& dragged, WorldPoint at, const MapEditTexts& texts,
                       const NumberLocale& locale);
// Why an edit was not accepted; empty for those the map never offers.
std::string RefusalText(EditRefusal refusal, const MapEditTexts& texts, const NumberLocale& locale);

struct EditMarks {
    MapTarget Hovered;     // a handle, or a loop while it is dragged
    MapTarget Selected;    // an angular point, or nothing
    bool Dragging = false; // the hovered handle or loop is being dragged
};

// The marks over a map of settings: a ring round the hovered handle (bold
// while it is dragged), a ring round each point of a loop dragged whole,
// and a filled ring round the selected point.
void PaintEditMarks(QPainter& painter, const MapView& view, const CalcSettings& settings, const EditMarks& marks);

} // namespace ferrano
