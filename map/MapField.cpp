/*
 * Computes the field over an area of the map on a grid of points and turns it into what the map
 * draws: a colour image, contour lines at fixed levels and the colour scale they use.
 * ComputeMapField checks the area, puts one point at the centre of each cell, computes the values,
 * and stops with a problem when there is nothing to draw. Otherwise it chooses the scale, colours
 * each point and traces the contours on the values' magnitudes.
 */
#include "map/MapField.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ferrano {

namespace {

QImage ColourImage(const FieldMap& map, const ColourScale& scale)
{
    QImage image(map.Columns, map.Rows, QImage::Format_RGB32);
    const auto columns = static_cast<std::size_t>(map.Columns);
    for (int row = 0; row < map.Rows; ++row)
        FieldColours(scale, std::span(map.Values).subspan(static_cast<std::size_t>(row) * columns, columns),
                     reinterpret_cast<QRgb*>(image.scanLine(map.Rows - 1 - row)));
    return image;
}

// The band lines follow the field's magnitude in A/m, the level turned
// into one; a level in dB is thus interpolated between points in A/m,
// which moves a line by a small part of a point's distance at most.
std::vector<float> Magnitudes(const FieldMap& map)
{
    std::vector<float> magnitudes(map.Values.size());
    std::transform(map.Values.begin(), map.Values.end(), magnitudes.begin(),
                   [](float value) { return std::fabs(value); });
    return magnitudes;
}

double LevelInAmperesPerMetre(double level, MapMode mode)
{
    // In dB, 0 dB gives 0.1 and 3 dB about 0.141. Otherwise the level is divided by 1000, so 70
    // gives 0.07.
    if (mode == MapMode::Decibels) return 0.1 * std::pow(10.0, level / 20.0);
    return level / 1000.0;
}

} // namespace

MapProblem ProblemOf(const FieldMap& map)
{
    bool anyDefined = false;
    for (const float value : map.Values) {
        // Values that are not finite are skipped. The first finite non-zero value means the map
        // can be drawn; finite zeros alone give AllZero, and no finite value at all, or no value,
        // gives AllUndefined.
        if (!std::isfinite(value)) continue;
        if (value != 0.0f) return MapProblem::None;
        anyDefined = true;
    }
    return anyDefined ? MapProblem::AllZero : MapProblem::AllUndefined;
}

std::vector<double> ContourLevels(MapMode mode)
{
    if (mode == MapMode::Decibels) return {-3.0, 0.0, 3.0};
    return {70.0, 140.0};
}

ColourScale MapScale(const CalcSettings& settings, MapMode mode, ScaleRange range, std::span<const float> shown)
{
    // The automatic scale is taken from a grid over the listening area of the settings rather than
    // over the view, so it does not change as the view moves. It falls back to the shown values
    // when that area cannot be computed or ScaleForArea finds no scale.
    if (range == ScaleRange::Fixed) return FixedScale(mode);
    try {
        const MapRaster area{settings.StartX, settings.StartY, settings.FinalX,
                             settings.FinalY, ScaleRasterSide, ScaleRasterSide};
        if (const std::optional<ColourScale> scale = ScaleForArea(mode, ComputeFieldMap(settings, area).Values))
            return *scale;
    } catch (const std::invalid_argument&) {
        // An area the field cannot be computed over: the picture decides.
    }
    return ScaleFor(mode, shown);
}

bool HasUndefined(const MapField& field)
{
    return std::any_of(field.Values.Values.begin(), field.Values.Values.end(),
                       [](float value) { return !std::isfinite(value); });
}

MapField ComputeMapField(const CalcSettings& settings, const WorldRect& world, QSize resolution, MapMode mode,
                         ScaleRange range, int cap)
{
    MapField field;
    field.Scale.Mode = mode;
    // The cap is clamped to between 2 and MaxMapSide points a side.
    const int limit = std::clamp(cap, 2, MaxMapSide);
    // The negated tests also reject a NaN width or height.
    if (!(world.Width() > 0.0) || !(world.Height() > 0.0) || !std::isfinite(world.Width())
        || !std::isfinite(world.Height()) || resolution.width() < 2 || resolution.height() < 2) {
        field.Problem = MapProblem::EmptyArea;
        return field;
    }
    const int columns = std::min(resolution.width(), limit), rows = std::min(resolution.height(), limit);
    // Each point at the centre of its cell.
    const double halfX = world.Width() / columns / 2.0, halfY = world.Height() / rows / 2.0;
    field.Raster = {world.Left + halfX, world.Bottom + halfY, world.Right - halfX, world.Top - halfY, columns, rows};
    try {
        field.Values = ComputeFieldMap(settings, field.Raster);
    } catch (const std::invalid_argument&) {
        // When the field cannot be computed over this raster, the problem is reported as TooLarge.
        field.Problem = MapProblem::TooLarge;
        return field;
    }
    field.Problem = ProblemOf(field.Values);
    // A map with a problem gets no scale, colours or contours.
    if (field.Problem != MapProblem::None) return field;
    field.Scale = MapScale(settings, mode, range, field.Values.Values);
    field.Colours = ColourImage(field.Values, field.Scale);
    const std::vector<float> along = Magnitudes(field.Values);
    for (const double level : ContourLevels(mode))
        field.Contours.push_back({level, TraceContours(along, columns, rows, LevelInAmperesPerMetre(level, mode))});
    return field;
}

QSize ScreenResolution(QSizeF pixels)
{
    const double width = pixels.width(), height = pixels.height();
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0.0) || !(height > 0.0)) return {0, 0};
    // Pixels a point covers along each side: 2, or more on a large map area,
    // so that no window computes more than ScreenMapPoints.
    const double step = std::max(2.0, std::sqrt(width * height / ScreenMapPoints));
    const auto points = [step](double length) {
        // The small subtraction keeps an exact multiple that carries a rounding error, such as
        // 400.0000000001, from gaining an extra point. The clamp keeps the count between 0 and one
        // million.
        return static_cast<int>(std::clamp(std::ceil(length / step - 1e-9), 0.0, 1e6));
    };
    return {points(width), points(height)};
}

} // namespace ferrano
