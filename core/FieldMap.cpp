#include "core/FieldMap.h"

#include "core/FieldComputation.h"
#include "core/FloatError.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace ferrano {

namespace {

constexpr float Undefined = std::numeric_limits<float>::quiet_NaN();

void RequireSide(std::size_t count)
{
    if (count < 1 || count > static_cast<std::size_t>(MaxMapSide))
        throw std::invalid_argument("a field map needs 1 to 2000 points per side");
}

void RequireFinite(std::span<const double> values)
{
    for (double value : values)
        if (!std::isfinite(value)) throw std::invalid_argument("a field map's co-ordinates must be finite");
}

void RequireValidRaster(const MapRaster& raster)
{
    if (raster.Columns < 1 || raster.Columns > MaxMapSide || raster.Rows < 1 || raster.Rows > MaxMapSide)
        throw std::invalid_argument("a field map needs 1 to 2000 points per side");
    if (!std::isfinite(raster.Left) || !std::isfinite(raster.Right) || !std::isfinite(raster.Bottom)
        || !std::isfinite(raster.Top) || !std::isfinite(raster.Right - raster.Left)
        || !std::isfinite(raster.Top - raster.Bottom))
        throw std::invalid_argument("a field map's bounds must be finite");
}

// The plain form: FieldAtPoint at every point, a fault leaving it undefined.
float PlainValue(const CalcSettings& settings, double x, double y)
{
    try {
        const double field = FieldAtPoint(settings, x, y).Field;
        const auto value = static_cast<float>(field);
        return std::isfinite(value) ? value : Undefined;
    } catch (const FloatError&) {
        return Undefined;
    }
}

// Position `index` of `count` evenly spaced from `first` to `last`, both
// exact at the ends.
double Spaced(double first, double last, int index, int count)
{
    if (count <= 1 || index == 0) return first;
    if (index == count - 1) return last;
    return std::lerp(first, last, static_cast<double>(index) / static_cast<double>(count - 1));
}

} // namespace

double MapRaster::X(int column) const { return Spaced(Left, Right, column, Columns); }
double MapRaster::Y(int row) const { return Spaced(Bottom, Top, row, Rows); }

FieldMap ComputeFieldMapAt(const CalcSettings& settings, std::span<const double> xs, std::span<const double> ys)
{
    RequireSide(xs.size());
    RequireSide(ys.size());
    RequireFinite(xs);
    RequireFinite(ys);
    FieldMap map;
    map.Columns = static_cast<int>(xs.size());
    map.Rows = static_cast<int>(ys.size());
    map.Values.resize(xs.size() * ys.size());
    std::size_t k = 0;
    for (double y : ys)
        for (double x : xs) map.Values[k++] = PlainValue(settings, x, y);
    return map;
}

FieldMap ComputeFieldMap(const CalcSettings& settings, const MapRaster& raster)
{
    RequireValidRaster(raster);
    std::vector<double> xs(static_cast<std::size_t>(raster.Columns)), ys(static_cast<std::size_t>(raster.Rows));
    for (int column = 0; column < raster.Columns; ++column) xs[static_cast<std::size_t>(column)] = raster.X(column);
    for (int row = 0; row < raster.Rows; ++row) ys[static_cast<std::size_t>(row)] = raster.Y(row);
    return ComputeFieldMapAt(settings, xs, ys);
}

} // namespace ferrano
