#pragma once

// Figures that judge a loop layout from its field: how evenly the listening
// area (the measure grid's rectangle) is covered, and how far the field
// spills outside the loops.

#include "core/FieldComputation.h"
#include "core/LoopModel.h"

#include <optional>

namespace ferrano {

// The level hearing-loop systems are set up for: 0 dB is 100 mA/m.
inline constexpr double ReferenceMilliamperes = 100.0;

// The raster the +-3 dB shares are counted on: this many points per side,
// from the grid's start point to its final point, both included.
inline constexpr int CoverageRasterSide = 200;

struct CoverageFigures {
    // Over the listening area, in mA/m of the field's magnitude; the
    // minimum and the geometric mean as the report counts them: the
    // grid of the settings as ComputeGrid computes it, each point rounded
    // to the whole mA/m shown (ShownMilliamperes), Maximum the largest
    // magnitude, HasReportMinimum the report's HasReportMinimum (some point
    // is above MinimumThreshold, 69 mA/m), Minimum the smallest magnitude
    // above it (meaningful only with HasReportMinimum), and GeometricMean
    // ReportGeometricMean's, unrounded: sqrt(Maximum x Minimum), or the
    // Maximum without a minimum (the report shows it rounded half to even:
    // 93 for the defaults).
    bool HasReportMinimum = false;
    double Minimum = 0.0;
    double Maximum = 0.0;
    double GeometricMean = 0.0;
    // The lowest field magnitude over the listening area (mA/m, unrounded):
    // the smallest defined point of the CoverageRasterSide x
    // CoverageRasterSide map the shares are counted on, whatever its value.
    // None when no point is defined.
    std::optional<double> Lowest;
    // The current the report proposes, as it shows it (rounded to 0.01 A):
    // the one that brings the geometric mean (without a minimum, the
    // maximum) to 100 mA/m. None when the report proposes none: with two
    // loops, with no current in loop 1 or no field, or when the mean
    // already rounds to 100.
    std::optional<double> AdjustedCurrent;
    // Share (0 to 1) of the listening area within +-3 dB of 100 mA/m, at the
    // present current and at the adjusted one: the share of the defined
    // points of a CoverageRasterSide x CoverageRasterSide field map over the
    // area whose magnitude H satisfies 100/sqrt(2) <= H <= 100 sqrt(2) mA/m.
    // At the adjusted current the map is scaled by AdjustedCurrent / current.
    // 0 when no point is defined.
    double ShareWithin3dB = 0.0;
    std::optional<double> ShareWithin3dBAdjusted;
    // The highest field magnitude (mA/m, at the present current) on the
    // curves at 1 m and at 3 m outside the active loops, as Spill finds it
    // (within a few millionths of the true maximum); 0 when no point of the
    // curve counts. Points that fault are left out.
    double SpillAt1m = 0.0;
    double SpillAt3m = 0.0;
};

// The report grid's extremes as ComputeCoverage takes them: ComputeGrid's,
// or, where the grid faults at a point, those of the points that do not
// fault (see below). Raises as ComputeCoverage does.
GridResult ReportGridExtremes(const CalcSettings& settings);

// Never throws for a point that faults: such points are left out. Where the
// grid itself faults at a point (ComputeGrid raises FloatError), its extremes
// are taken point by point over the grid's points that do not fault.
// Raises std::invalid_argument for an invalid grid or loop (as ComputeGrid
// does), and FloatError only where the grid's points themselves cannot be
// placed (GridCoordinates faults: a span that overflows).
CoverageFigures ComputeCoverage(const CalcSettings& settings);

// True when the listening area has a field to judge: the report's maximum
// shows more than 0 mA/m. Without one (every current 0, every point
// faulting) no figure means anything.
bool HasField(const CoverageFigures& figures);

// A field in mA/m as dB relative to 100 mA/m: 20 log10(|H| / 100); none for
// 0 or an undefined (non-finite) value.
std::optional<double> DecibelsRe100(double milliamperesPerMetre);

} // namespace ferrano
