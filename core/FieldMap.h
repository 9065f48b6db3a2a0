#pragma once

// The loops' field over a raster of the measure plane, for the field map:
// the same segment term and the same combination of loops as FieldAtPoint,
// at many points at once. A point where the term faults (on a segment's
// line at measure height 0) is undefined, never an error: a picture must
// not fail for one pixel.

#include "core/LoopModel.h"

#include <cstddef>
#include <span>
#include <vector>

namespace ferrano {

// The most columns and rows a map may have.
inline constexpr int MaxMapSide = 2000;

// A regular raster: Columns x Rows points, the first at (Left, Bottom) and
// the last at (Right, Top), both included.
struct MapRaster {
    double Left = 0.0, Bottom = 0.0, Right = 0.0, Top = 0.0; // m
    int Columns = 0, Rows = 0;                               // 1 to MaxMapSide each

    double X(int column) const;
    double Y(int row) const;
};

struct FieldMap {
    int Columns = 0, Rows = 0;
    // Row-major, row 0 at Bottom, in A/m: signed for one loop and for two
    // loops added, a magnitude with quadrature. NaN where undefined.
    std::vector<float> Values;

    float At(int column, int row) const
    {
        return Values[static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns)
                      + static_cast<std::size_t>(column)];
    }
};

// The field at every point of raster (throws std::invalid_argument for a
// raster outside 1 to MaxMapSide or with non-finite bounds).
FieldMap ComputeFieldMap(const CalcSettings& settings, const MapRaster& raster);

// The field at every (xs[c], ys[r]), for checks at given points such as
// the report grid's.
FieldMap ComputeFieldMapAt(const CalcSettings& settings, std::span<const double> xs, std::span<const double> ys);

} // namespace ferrano
