#pragma once

// The loops' field over a raster of the measure plane, for the field map:
// the same segment term and the same combination of loops as FieldAtPoint,
// at many points at once. A point where the term faults (on a segment's
// line at measure height 0) is undefined, never an error: a picture must
// not fail for one pixel.
//
// The map is computed in single precision, on every core, with the widest
// vector instructions the processor has (see FieldMapKernel.h); every
// path gives the same values, bit for bit. A value differs from
// FieldAtPoint's by a few float roundings of the segment terms (relative to
// the terms' size, not the co-ordinates'): enough for a picture and for
// shares of an area, not for the report's whole mA/m, which may differ by 1
// where FieldAtPoint's value lies that close to a rounding boundary.

#include "core/LoopModel.h"

#include <cstddef>
#include <span>
#include <vector>

namespace ferrano {

// The most columns and rows a map may have.
inline constexpr int MaxMapSide = 2000;

// A regular raster: Columns x Rows points, the first at (Left, Bottom) and
// the last at (Right, Top), both included, evenly spaced in between
// (std::lerp). With one column (row) the only point is at Left (Bottom).
// Right may be left of Left, Top below Bottom.
struct MapRaster {
    double Left = 0.0, Bottom = 0.0, Right = 0.0, Top = 0.0; // m
    int Columns = 0, Rows = 0;                               // 1 to MaxMapSide each

    double X(int column) const;
    double Y(int row) const;
};

struct FieldMap {
    int Columns = 0, Rows = 0;
    // Row-major, row 0 at Bottom, in A/m: signed for one loop and for two
    // loops added, a magnitude with quadrature. NaN where undefined: where a
    // term faults or the value is not finite in float.
    std::vector<float> Values;

    float At(int column, int row) const
    {
        return Values[static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns)
                      + static_cast<std::size_t>(column)];
    }
};

// The field at every point of raster (throws std::invalid_argument for a
// raster outside 1 to MaxMapSide, with non-finite bounds or a span that
// overflows, or a loop without a valid angular point list). Never raises
// FloatError.
FieldMap ComputeFieldMap(const CalcSettings& settings, const MapRaster& raster);

// The field at every (xs[c], ys[r]), for checks at given points such as
// the report grid's (GridCoordinates): Values[r * xs.size() + c]. Each span
// needs 1 to MaxMapSide finite entries (else std::invalid_argument).
FieldMap ComputeFieldMapAt(const CalcSettings& settings, std::span<const double> xs, std::span<const double> ys);

} // namespace ferrano
