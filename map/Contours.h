#pragma once

// Lines of equal field over a raster by marching squares: where the field
// crosses a level, linearly interpolated along the cell edges. Cells with
// an undefined corner are left out, so a line ends where the field does.

#include <span>
#include <vector>

namespace ferrano {

// A position in raster index units: column 0 to Columns - 1, row 0 to Rows - 1.
struct RasterPoint {
    double Column = 0.0;
    double Row = 0.0;
};

struct ContourLine {
    std::vector<RasterPoint> Points; // in order along the line
    bool Closed = false;             // the last point joins the first
};

// The lines where values (row-major, columns x rows, NaN undefined) cross
// level. A saddle cell is split by the mean of its corners, so that lines
// never cross each other.
std::vector<ContourLine> TraceContours(std::span<const float> values, int columns, int rows, double level);

// The points of line that keep it within tolerance (raster units) of
// where it ran (Douglas-Peucker): a line traced at raster resolution has a
// point in every cell it crosses, far more than a drawing needs. The
// first and the last point are always kept.
std::vector<RasterPoint> Simplified(const std::vector<RasterPoint>& line, double tolerance);

} // namespace ferrano
