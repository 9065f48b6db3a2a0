#pragma once

// Figures that judge a loop layout from its field: how evenly the listening
// area (the measure grid's rectangle) is covered, and how far the field
// spills outside the loops.

#include "core/LoopModel.h"

#include <optional>

namespace ferrano {

// The level hearing-loop systems are set up for: 0 dB is 100 mA/m.
inline constexpr double ReferenceMilliamperes = 100.0;

struct CoverageFigures {
    // Over the listening area, in mA/m of the field's magnitude; the
    // minimum and the geometric mean as the report counts them.
    double Minimum = 0.0;
    double Maximum = 0.0;
    double GeometricMean = 0.0;
    // The current the report proposes: the one that brings the geometric
    // mean to 100 mA/m (A); none when the report proposes none.
    std::optional<double> AdjustedCurrent;
    // Share (0 to 1) of the listening area within +-3 dB of 100 mA/m, at the
    // present current and at the adjusted one.
    double ShareWithin3dB = 0.0;
    std::optional<double> ShareWithin3dBAdjusted;
    // The highest field magnitude (mA/m) found outside the loops' outlines
    // at 1 m and at 3 m from them.
    double SpillAt1m = 0.0;
    double SpillAt3m = 0.0;
};

// Never throws for a point that faults: such points are left out.
CoverageFigures ComputeCoverage(const CalcSettings& settings);

// A field in mA/m as dB relative to 100 mA/m; none for 0 or an undefined value.
std::optional<double> DecibelsRe100(double milliamperesPerMetre);

} // namespace ferrano
