#pragma once

// How far the field spills outside the loops: the highest field magnitude
// on the curve at a given distance outside the active loops.
//
// The curve. Every point at exactly the distance from the nearest segment of
// an active loop lies either on a segment's offset (the segment moved by the
// distance to one side) or on the circle of that radius around an angular
// point. So the curve is made of pieces: both offsets of every segment, and
// around every angular point the arc between the offsets of the two segments
// meeting there (a half circle at a loop's open end, the whole circle
// around a point with no segment of any length). A point of a piece counts
// when it lies outside every active loop's polygon (even-odd rule, the
// polygon closed from its last entry back to its first) and no nearer than
// the distance to any segment of any active loop.
//
// The search. Each piece is sampled about every SpillSampleSpacing, at its
// ends and wherever it crosses another piece: the counted part of a piece
// ends at such a crossing, and the field peaks there where two wires come
// equally close (a notch, an inner corner), which even sampling misses by up
// to a spacing. The field along a piece is smooth on the scale of the
// distance, so around every sample that is a local peak of its piece and
// near the best, a golden-section search then finds the peak between the
// neighbouring samples: within a few millionths of the true maximum, where
// the spacing alone can be several per cent low.

#include "core/LoopModel.h"

namespace ferrano {

// The pieces of the curve are sampled at about this spacing (m) before the
// peaks are refined.
inline constexpr double SpillSampleSpacing = 0.05;

// The highest field magnitude (mA/m) on the curve at distance (m) outside
// the active loops, as described above; 0 when no point of the curve
// counts. Points where the field faults are left out.
double Spill(const CalcSettings& settings, double distance);

} // namespace ferrano
