#pragma once

// The magnetic field intensity of the loops in the measure plane, by the
// Biot-Savart law for finite straight conductors summed over each polygon's
// segments. Only the component perpendicular to the loop plane is computed.
// Internally in A/m; whatever reaches the user is whole mA/m.
//
// One segment. Integrating the Biot-Savart law along a straight conductor
// from P to Q gives the textbook result for a finite straight wire: at
// distance r from the wire's line the field circles the line with
//   H = I / (4 pi r) * (cos a1 + cos a2),
// a1 and a2 being the angles at P and Q between the wire and the lines to
// the measure point (H in A/m for I in A and r in m). For a measure point
// at height h above the loop plane, with
//   L        the segment length (m),
//   d        the signed horizontal distance from the wire's line (m),
//            positive to the right of the direction P -> Q,
//   t        the foot of the perpendicular, measured along P -> Q from P (m),
//   r^2      = h^2 + d^2,
//   s1, s2   = sqrt(r^2 + t^2), sqrt(r^2 + (L - t)^2), the distances to P and Q,
// the cosines are t / s1 and (L - t) / s2, and the component perpendicular
// to the loop plane is H times d / r:
//   Hz = I * d * (t / s1 + (L - t) / s2) / (4 pi r^2),
// with 4 pi taken as FourPi below, as the published results take it.
// A polygon traversed clockwise (X right, Y up) with a positive current
// thus gives a positive field inside it.
//
// Loops. A loop of several windings lies in one place, so each segment
// counts Windings times. Loop 2 is either added to loop 1 or, for loops fed
// with currents 90 degrees apart, combined as the magnitude of the two
// phasors: sqrt(H1^2 + H2^2).
//
// Every floating-point fault (0/0, x/0, overflow, a display value outside
// int32) raises FloatError at the first faulting operation: no NaN or
// infinity ever reaches a result.

#include "core/LoopModel.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ferrano {

// 4 pi rounded to four decimals. The published results use this constant,
// not the full-precision value.
inline constexpr double FourPi = 12.5664;

// A grid point counts towards the minimum only above this many mA/m.
inline constexpr double MinimumThreshold = 69.0;

struct GridResult {
    // One display value per grid point: row 0 at FinalY down to the last row
    // at StartY, each row from StartX to FinalX. mA/m, or a level 0 to 9.
    std::vector<std::int32_t> Values;
    double Maximum = 0.0, MaximumX = 0.0, MaximumY = 0.0; // mA/m; m, m
    // The smallest magnitude above MinimumThreshold, whatever its size, and
    // where it is; meaningful only when HasMinimum, which is false when no
    // point is above the threshold.
    bool HasMinimum = false;
    double Minimum = 0.0, MinimumX = 0.0, MinimumY = 0.0; // mA/m; m, m
    double WireLength1 = 0.0, WireLength2 = 0.0;          // m, cut to 0.1 m
};

struct PointField {
    double Field = 0.0; // A/m, signed unless quadrature applies
    double Wire1 = 0.0; // m, loop 1's wire length, unrounded
    double Wire2 = 0.0; // m, loop 2's wire length; 0 with one loop
};

// Raises std::invalid_argument unless the grid has 2 to 40 results per
// axis: what the computation, the report and its colour table can hold.
void RequireValidGrid(const CalcSettings& settings);

// The measure points of the grid of settings, exactly as ComputeGrid and
// ComputeGridPointByPoint visit them: grid point (row, column) is
// (X[column], Y[row]), X from StartX to FinalX, Y from FinalY (row 0) down
// to StartY. Both forms of the grid take their points from the same walk, so
// these are the same doubles, bit for bit. Raises std::invalid_argument
// unless the grid is valid, and FloatError where the walk itself faults (a
// span or step that overflows).
struct GridPoints {
    std::vector<double> X; // ResultsX entries
    std::vector<double> Y; // ResultsY entries
};
GridPoints GridCoordinates(const CalcSettings& settings);

// A field in A/m as the whole mA/m shown to the user: 0.5 added, then cut
// toward zero (so -10.97 mA/m shows as -10).
double ShownMilliamperes(double amperesPerMetre);

// Adds one loop's contribution at (x, y) to field (A/m) and its wire length
// to wire (m): for each of the loop's N segments, in order, Windings times
// the segment's term and Windings times its length. A segment of two equal
// points counts as 0.01 m long.
void SumLoop(const LoopSettings& loop, double x, double y, double& field, double& wire);

// The combined field of the active loops at (x, y): loop 2 only with
// TwoLoops, added to loop 1 or, with Quadrature, combined as
// sqrt(loop1^2 + loop2^2) (with one loop that is loop 1's magnitude).
PointField FieldAtPoint(const CalcSettings& settings, double x, double y);

// The combined field (A/m) at every (xs[k], ys[k]), as FieldAtPoint
// computes it, the same operations in the same order but unchecked: equal
// to FieldAtPoint's, bit for bit, where that does not fault, and NaN or
// infinite where it would. Raises std::invalid_argument for spans of
// different sizes or a loop without a valid angular point list.
std::vector<double> FieldsAtPoints(const CalcSettings& settings, std::span<const double> xs,
                                   std::span<const double> ys);

// Clears the extremes of result for a new grid: maximum 0, no minimum. The
// positions stay as they are.
void StartExtremes(GridResult& result);

// Takes one grid point's magnitude in whole mA/m (as ShownMilliamperes
// gives it, without its sign) at (x, y) into the extremes of result: the
// largest magnitude, and the smallest above MinimumThreshold. A position
// changes only with its extreme, to the point rounded to 0.1 m; of equal
// values the first taken stays.
void RecordExtremes(GridResult& result, double magnitude, double x, double y);

// Fills result with the grid of settings (ResultsX x ResultsY points from
// the start to the final point), the extremes and the wire lengths. The
// positions of the extremes change only when an extreme is updated. On a
// FloatError the result may be partly overwritten.
void ComputeGrid(const CalcSettings& settings, GridResult& result);

// The same grid computed point by point with FieldAtPoint: the plain form
// that ComputeGrid's faster evaluation is checked against.
void ComputeGridPointByPoint(const CalcSettings& settings, GridResult& result);

// Whether the report has a minimum: some grid point's magnitude is above
// MinimumThreshold. The report, the coverage figures and the map all ask
// this one question.
bool HasReportMinimum(const GridResult& grid);

// The report's geometric mean G of a grid's extremes: sqrt(|Maximum| x
// |Minimum|), or, where the report has no minimum, |Maximum| itself. 0 only
// where the grid has no field at all. Raises FloatError as the report
// would.
double ReportGeometricMean(const GridResult& grid);

// The current (A, unrounded) the report proposes for a grid of settings
// whose geometric mean is mean: loop 1's current x 100 / mean, which brings
// the mean (or, without a minimum, the maximum) to 100 mA/m. None with two
// loops, with no current, with no field (mean 0), or when the mean rounds
// (half to even) to 100. Raises FloatError as the report would.
std::optional<double> ReportAdjustedCurrent(const CalcSettings& settings, double mean);

} // namespace ferrano
