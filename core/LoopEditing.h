#pragma once

// Changes of the model drawn on the map: an angular point moved, inserted
// or deleted, a loop closed or moved whole, the grid's corners and the
// measure point moved. Each operation checks first and changes the model
// only when it accepts: a refused one leaves every value as it was, and
// says why. Co-ordinates are held to what the main window's fields accept
// (IsDecimalFieldValue), so that the fields can always show what the map
// made. Loops and points are counted from 0 here, as the model stores them.

#include "core/LoopModel.h"

namespace ferrano {

enum class EditRefusal {
    None,           // accepted
    NoSuchPoint,    // no such loop, point or segment, or a loop whose array is not count + 1 entries
    OutOfRange,     // a co-ordinate that is not finite or beyond what a field accepts
    OnAnotherPoint, // dropped on another point of its loop
    ZeroLength,     // every point of the loop would be at one place
    TooManyPoints,  // MaxAngularPoints already
    TooFewPoints,   // MinAngularPoints already
    AlreadyClosed,
};

// The steps a drag snaps to, in metres; 0 leaves values as they are.
inline constexpr double SnapSteps[] = {0.01, 0.05, 0.1, 0.5};
inline constexpr double DefaultSnapStep = 0.05;

// value rounded to the nearest multiple of step (half away from zero), the
// nearest double to that decimal; never -0. A step that is not positive
// and finite, and a value too large to have a finer step than step, leave
// value as it is (so does a non-finite value).
double Snapped(double value, double step);
AngularPoint Snapped(AngularPoint point, double step);

// A loop whose last entry lies on its first.
bool IsClosed(const LoopSettings& loop);

// Moves entry index (0 to count) of a loop to to. In a closed loop the
// first and the last entry are one point: moving either moves both.
EditRefusal MoveAngularPoint(CalcSettings& settings, int loop, int index, AngularPoint to);

// Inserts a point at at into segment segment (0 to count - 1, from entry
// segment to the next one): it becomes entry segment + 1.
EditRefusal InsertAngularPoint(CalcSettings& settings, int loop, int segment, AngularPoint at);

// Deletes entry index (0 to count). A closed loop stays closed: deleting
// its first point (entry 0 or the last one) makes the second point the
// first and the closing entry follows it.
EditRefusal DeleteAngularPoint(CalcSettings& settings, int loop, int index);

// Closes an open loop: its open end stays an angular point and a closing
// segment runs from it back to the first point (the count grows by one).
// A loop at MaxAngularPoints cannot grow: its last entry moves onto the
// first instead, so the open end's point gives way to the closing one.
EditRefusal CloseLoop(CalcSettings& settings, int loop);

// Moves every entry of a loop by (dx, dy) metres.
EditRefusal MoveLoop(CalcSettings& settings, int loop, double dx, double dy);

// The grid's start and final points and the measure point. The fields
// accept a grid of no width or height, so the map does too.
EditRefusal MoveStartPoint(CalcSettings& settings, AngularPoint to);
EditRefusal MoveFinalPoint(CalcSettings& settings, AngularPoint to);
EditRefusal MoveMeasurePoint(CalcSettings& settings, AngularPoint to);

// One change drawn on the map, to be applied to a model later (the one the
// design holds when the change is committed).
struct LoopEdit {
    enum class Kind { MovePoint, InsertPoint, DeletePoint, CloseLoop, MoveLoop, MoveStart, MoveFinal, MoveMeasure };
    Kind What = Kind::MovePoint;
    int Loop = 0;    // from 0
    int Index = 0;   // the entry (MovePoint, DeletePoint) or the segment (InsertPoint)
    AngularPoint To; // where the point goes; MoveLoop: the distance moved

    friend bool operator==(const LoopEdit&, const LoopEdit&) = default;
};

EditRefusal Apply(CalcSettings& settings, const LoopEdit& edit);

} // namespace ferrano
