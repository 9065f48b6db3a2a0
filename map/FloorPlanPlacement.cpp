/*
 * Places a floor plan's picture on the map and fits the listening area around the loops or the
 * plan. FirstPlacement scales a new picture so that its width spans the listening area, with its
 * corner at the area's corner. ReplacedPlacement keeps that width in metres for a new file.
 * AreaAroundLoops and AreaAroundPlan collect points in metres, and AreaAround turns their extent,
 * rounded outward to whole steps, into corners that keep the settings' direction. SetArea writes
 * those corners back.
 */
#include "map/FloorPlanPlacement.h"

#include "map/MapView.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ferrano {

namespace {

struct Corner {
    double Left = 0.0, Top = 0.0, Width = 0.0;
};

// A NaN width also fails the final comparison, so it counts as unusable like a zero or negative
// width.
bool Usable(const Corner& corner)
{
    return std::isfinite(corner.Left) && std::isfinite(corner.Top) && std::isfinite(corner.Width) && corner.Width > 0.0;
}

// Top is the larger Y, so Y grows upward. For example, StartX 5 and FinalX 2 give Left 2 and Width
// 3. Equal X values give width 0, so DefaultWorld's rectangle is used instead.
Corner CoveredCorner(const CalcSettings& settings)
{
    const Corner area{std::min(settings.StartX, settings.FinalX), std::max(settings.StartY, settings.FinalY),
                      std::abs(settings.FinalX - settings.StartX)};
    if (Usable(area)) return area;
    const WorldRect world = DefaultWorld(settings);
    return {world.Left, world.Top, world.Width()};
}

struct Extent {
    double Left = 0.0, Right = 0.0, Bottom = 0.0, Top = 0.0;
};

// Needs at least one point, because front() is read on an empty vector otherwise. AreaAround calls
// it only with two or more.
Extent ExtentOf(const std::vector<PlanPoint>& points)
{
    Extent extent{points.front().X, points.front().X, points.front().Y, points.front().Y};
    for (const PlanPoint& point : points) {
        extent.Left = std::min(extent.Left, point.X);
        extent.Right = std::max(extent.Right, point.X);
        extent.Bottom = std::min(extent.Bottom, point.Y);
        extent.Top = std::max(extent.Top, point.Y);
    }
    return extent;
}

// Rounded outward to whole steps; a value already on a step (to within
// what its decimal text hides) stays where it is.
double StepBelow(double value)
{
    // At 10 steps a metre, 1.23 goes to 1.2 here and to 1.3 in StepAbove. The 1e-6 keeps 1.2999999
    // at 1.3 rather than 1.2.
    return std::floor(value * AreaStepsPerMetre + 1e-6) / AreaStepsPerMetre;
}

double StepAbove(double value)
{
    return std::ceil(value * AreaStepsPerMetre - 1e-6) / AreaStepsPerMetre;
}

std::optional<AreaCorners> AreaAround(const CalcSettings& settings, const std::vector<PlanPoint>& points)
{
    // Fewer than two points cannot span an area, and this also keeps ExtentOf off an empty list.
    if (points.size() < 2) return std::nullopt;
    const Extent extent = ExtentOf(points);
    const double left = StepBelow(extent.Left), right = StepAbove(extent.Right);
    const double bottom = StepBelow(extent.Bottom), top = StepAbove(extent.Top);
    for (const double value : {left, right, bottom, top})
        if (!std::isfinite(value)) return std::nullopt;
    // Points all on one vertical or horizontal line round to equal ends, and NaN fails both
    // comparisons, so neither gives an area.
    if (!(right > left) || !(top > bottom)) return std::nullopt;
    // The area keeps its direction: the report's rows run as they did.
    const bool startLeft = settings.StartX <= settings.FinalX;
    const bool startBelow = settings.StartY <= settings.FinalY;
    return AreaCorners{startLeft ? left : right, startBelow ? bottom : top, startLeft ? right : left,
                       startBelow ? top : bottom};
}

} // namespace

double ShownInField(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // With 1 decimal, 1.25 becomes round(12.5) = 13, so 1.3. If decimals is so large that scale
    // overflows, the result is not finite and the value is returned unrounded.
    const double rounded = std::round(value * scale) / scale;
    return std::isfinite(rounded) ? rounded : value;
}

std::optional<AreaCorners> AreaAroundLoops(const CalcSettings& settings)
{
    std::vector<PlanPoint> points;
    // The second loop counts only when TwoLoops is set, and each loop gives just its first
    // OutlinePointCount angular points.
    for (int l = 0; l < (settings.TwoLoops ? 2 : 1); ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        const int count = OutlinePointCount(loop);
        for (int i = 0; i < count; ++i) {
            const AngularPoint& point = loop.AngularPoints[static_cast<std::size_t>(i)];
            points.push_back({point.X, point.Y});
        }
    }
    return AreaAround(settings, points);
}

std::vector<PlanPoint> PlanCornersInWorld(const FloorPlan& plan, QSizeF pictureSize)
{
    if (!plan.IsShown() || !(pictureSize.width() > 0.0) || !(pictureSize.height() > 0.0)) return {};
    const double w = pictureSize.width(), h = pictureSize.height();
    std::vector<PlanPoint> corners;
    // All four corners are taken, so the extent covers the picture however PlanToWorld maps its
    // axes.
    for (const PlanPoint unit : {PlanPoint{0.0, 0.0}, PlanPoint{w, 0.0}, PlanPoint{0.0, h}, PlanPoint{w, h}})
        corners.push_back(PlanToWorld(plan, unit));
    return corners;
}

std::optional<AreaCorners> AreaAroundPlan(const CalcSettings& settings, QSizeF pictureSize)
{
    const std::vector<PlanPoint> corners = PlanCornersInWorld(settings.Plan, pictureSize);
    if (corners.empty()) return std::nullopt;
    return AreaAround(settings, corners);
}

void SetArea(CalcSettings& settings, const AreaCorners& area)
{
    settings.StartX = area.StartX;
    settings.StartY = area.StartY;
    settings.FinalX = area.FinalX;
    settings.FinalY = area.FinalY;
}

FloorPlan FirstPlacement(const std::string& path, QSizeF pictureSize, const CalcSettings& settings)
{
    FloorPlan plan;
    plan.Path = path;
    const Corner corner = CoveredCorner(settings);
    // Without a usable area or a positive picture width, the plan keeps its defaults apart from
    // Path. For example, an area 20 m wide and a picture 2000 units wide give 0.01 m per unit
    // before clamping.
    if (Usable(corner) && pictureSize.width() > 0.0) {
        plan.MetresPerUnit = ClampedPlanScale(corner.Width / pictureSize.width());
        // A listening area far out still gives a plan the design can be
        // opened with: the picture then starts at the nearest corner allowed.
        plan.X = std::clamp(corner.Left, -FloorPlan::MaxCornerMetres, FloorPlan::MaxCornerMetres);
        plan.Y = std::clamp(corner.Top, -FloorPlan::MaxCornerMetres, FloorPlan::MaxCornerMetres);
    }
    return plan;
}

FloorPlan ReplacedPlacement(const FloorPlan& plan, QSizeF oldPictureSize, const std::string& path,
                            QSizeF newPictureSize)
{
    FloorPlan replaced = plan;
    replaced.Path = path;
    if (oldPictureSize.width() > 0.0 && newPictureSize.width() > 0.0) {
        // A 1000-unit picture at 0.02 m per unit is 20 m wide, so a 4000-unit replacement gets
        // 0.005. The corner stays where it was.
        const double width = plan.MetresPerUnit * oldPictureSize.width();
        replaced.MetresPerUnit = ClampedPlanScale(width / newPictureSize.width());
    }
    return replaced;
}

} // namespace ferrano
