/*
 * Builds the coverage figures in a fixed order: the report grid's extremes come first (from
 * ComputeGrid, or point by point when a fault stops it), then the geometric mean and the adjusted
 * current derived from them. A CoverageRasterSide-square field map of the grid's rectangle then
 * gives the lowest magnitude and the ±3 dB shares, and Spill gives the two spill figures. Map
 * values are in A/m, so they are multiplied by 1000 before being compared in mA/m.
 */
#include "core/Coverage.h"

#include "core/FieldMap.h"
#include "core/FloatError.h"
#include "core/Rounding.h"
#include "core/Spill.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ferrano {

namespace {

// Where a fault stops ComputeGrid, the extremes of the grid points that do
// not fault, recorded as the grid records them.
GridResult ExtremesPointByPoint(const CalcSettings& settings)
{
    const GridPoints points = GridCoordinates(settings);
    GridResult extremes;
    StartExtremes(extremes);
    for (double y : points.Y) {
        for (double x : points.X) {
            double magnitude;
            try {
                // A point where FieldAtPoint raises is skipped, so the extremes cover only the
                // points that compute; rounding through ShownMilliamperes keeps the values the
                // same as the grid's.
                magnitude = std::fabs(ShownMilliamperes(FieldAtPoint(settings, x, y).Field));
            } catch (const FloatError&) {
                continue;
            }
            RecordExtremes(extremes, magnitude, x, y);
        }
    }
    return extremes;
}

bool Within3dB(double milliamperes)
{
    const double magnitude = std::fabs(milliamperes);
    // The bounds are about 70.7 and 141.4 mA/m, because 20 log10(sqrt2) ≈ 3.01 dB; for example,
    // 120 mA/m counts and 65 mA/m does not.
    return magnitude >= ReferenceMilliamperes / std::numbers::sqrt2
        && magnitude <= ReferenceMilliamperes * std::numbers::sqrt2;
}

// The share of the map's defined points within +-3 dB with the field scaled.
double ShareWithin3dB(const FieldMap& map, double scale)
{
    std::size_t defined = 0, within = 0;
    for (float value : map.Values) {
        // Undefined points count in neither the numerator nor the denominator.
        if (!std::isfinite(value)) continue;
        ++defined;
        if (Within3dB(static_cast<double>(value) * 1000.0 * scale)) ++within;
    }
    // A map with no defined point gives 0 instead of dividing by zero.
    return defined == 0 ? 0.0 : static_cast<double>(within) / static_cast<double>(defined);
}

// The smallest defined magnitude of the map in mA/m; none when none is defined.
std::optional<double> LowestMagnitude(const FieldMap& map)
{
    std::optional<double> lowest;
    for (float value : map.Values) {
        if (!std::isfinite(value)) continue;
        const double magnitude = std::fabs(static_cast<double>(value)) * 1000.0;
        if (!lowest || magnitude < *lowest) lowest = magnitude;
    }
    return lowest;
}

} // namespace

GridResult ReportGridExtremes(const CalcSettings& settings)
{
    GridResult grid;
    try {
        ComputeGrid(settings, grid);
        return grid;
    } catch (const FloatError&) {
        // A fault aborts the whole grid, so the extremes are recomputed per point.
        return ExtremesPointByPoint(settings);
    }
}

CoverageFigures ComputeCoverage(const CalcSettings& settings)
{
    CoverageFigures figures;
    const GridResult extremes = ReportGridExtremes(settings);
    figures.Maximum = extremes.Maximum;
    figures.HasReportMinimum = HasReportMinimum(extremes);
    figures.Minimum = extremes.Minimum;
    try {
        figures.GeometricMean = ReportGeometricMean(extremes);
        if (const auto adjusted = ReportAdjustedCurrent(settings, figures.GeometricMean))
            figures.AdjustedCurrent = RoundToHundredths(*adjusted);
    } catch (const FloatError&) {
        // Only with absurd currents; the report could not propose one either.
        figures.AdjustedCurrent.reset();
    }

    const MapRaster area{settings.StartX, settings.StartY,    settings.FinalX,
                         settings.FinalY, CoverageRasterSide, CoverageRasterSide};
    const FieldMap map = ComputeFieldMap(settings, area);
    figures.Lowest = LowestMagnitude(map);
    figures.ShareWithin3dB = ShareWithin3dB(map, 1.0);
    if (figures.AdjustedCurrent)
        figures.ShareWithin3dBAdjusted = ShareWithin3dB(map, *figures.AdjustedCurrent / settings.Loops[0].Current);

    figures.SpillAt1m = Spill(settings, 1.0);
    figures.SpillAt3m = Spill(settings, 3.0);
    return figures;
}

bool HasField(const CoverageFigures& figures)
{
    return figures.Maximum > 0.0;
}

std::optional<double> DecibelsRe100(double milliamperesPerMetre)
{
    // For 0 the logarithm would be −infinity; for example, 50 mA/m gives about −6.02 dB.
    if (!std::isfinite(milliamperesPerMetre) || milliamperesPerMetre == 0.0) return std::nullopt;
    return 20.0 * std::log10(std::fabs(milliamperesPerMetre) / ReferenceMilliamperes);
}

} // namespace ferrano
