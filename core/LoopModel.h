#pragma once

// The loop model: one or two current-carrying wire loops in the floor plane
// and the calculation-wide settings. Lengths in metres, currents in amperes.
// A default-constructed model is zero-filled but for its electrics, which
// start at their defaults; SetDefaults loads the defaults.

#include "core/ElectricsSettings.h"
#include "core/FloorPlan.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ferrano {

// Capacity of the model: angular points per loop, grid points per axis.
inline constexpr std::int32_t MaxAngularPoints = 40;
inline constexpr std::int32_t MaxResults = 40;
inline constexpr std::int32_t MinAngularPoints = 2;
inline constexpr std::int32_t MinResults = 2;

// One corner of a loop polygon, in metres.
struct AngularPoint {
    double X = 0.0;
    double Y = 0.0;

    friend bool operator==(const AngularPoint&, const AngularPoint&) = default;
};

// The inputs of one loop. AngularPoints holds AngularPointCount + 1 entries:
// the polygon runs from entry i to entry i + 1, and the last entry is the
// closing point, normally equal to the first (a different one leaves the
// loop open, and it is computed as the open chain it is).
struct LoopSettings {
    double Current = 0.0;               // A, any sign
    double MeasureHeight = 0.0;         // m above the loop plane
    std::int32_t Windings = 0;          // at least 1 once stored
    std::int32_t AngularPointCount = 0; // N, 2 to 40 once stored
    std::vector<AngularPoint> AngularPoints;

    friend bool operator==(const LoopSettings&, const LoopSettings&) = default;
};

struct CalcSettings {
    std::array<LoopSettings, 2> Loops; // [0] is loop 1, [1] is loop 2
    bool TwoLoops = false;
    bool Quadrature = false;
    bool FieldIntensityInMaPerM = false; // false: levels 0 to 9
    bool ShowNegativeValues = false;
    std::string Date;                                // free text printed on the report
    std::string ReservedFor;                         // free text printed on the report
    double StartX = 0.0, StartY = 0.0;               // m, grid start point
    double FinalX = 0.0, FinalY = 0.0;               // m, grid final point
    std::int32_t ResultsX = 0, ResultsY = 0;         // grid points per axis, 2 to 40
    double MeasurePointX = 0.0, MeasurePointY = 0.0; // m, the single point
    ElectricsSettings Electrics;                     // how the loops are driven
    FloorPlan Plan;                                  // the picture under the map; none by default

    friend bool operator==(const CalcSettings&, const CalcSettings&) = default;
};

// Loads the defaults: both loops the 10 m x 12 m rectangle with one corner
// at the origin (1 A, 1.2 m, 1 winding), an 11 x 13 grid over it and the
// measure point at its centre. todayText is the current date as the user
// writes it; the caller owns the clock so that tests stay deterministic.
void SetDefaults(CalcSettings& settings, std::string_view todayText);

// Makes loop 2 an exact copy of loop 1 as the model holds it.
void CopyLoop1(CalcSettings& settings);

// The magnitude of a converted count, taken in 64 bits so that the most
// negative int32 does not overflow.
std::int64_t Magnitude(std::int32_t value);

// Storing rules for converted field values. They apply the lower clamps;
// a value above the capacity (possible only when a field's own check was
// bypassed) is clamped to the capacity rather than refused, since the
// model must never exceed what the computation and report can hold.
std::int32_t StoredWindings(std::int32_t converted);          // |v|, 0 -> 1
std::int32_t StoredAngularPointCount(std::int32_t converted); // |v|, 2 to 40
std::int32_t StoredResultsCount(std::int32_t converted);      // v, 2 to 40

// Stores a converted angular point count into a loop. When the stored count
// changes, the point array is resized to count + 1 entries first: entries
// that remain keep their co-ordinates, new ones are (0, 0), extra ones go.
// An unchanged count leaves the array as it is.
void StoreAngularPointCount(LoopSettings& loop, std::int32_t converted);

} // namespace ferrano
