#include "map/FloorPlanPlacement.h"

#include "map/MapView.h"

#include <algorithm>
#include <cmath>

namespace ferrano {

namespace {

struct Corner {
    double Left = 0.0, Top = 0.0, Width = 0.0;
};

bool Usable(const Corner& corner)
{
    return std::isfinite(corner.Left) && std::isfinite(corner.Top) && std::isfinite(corner.Width) && corner.Width > 0.0;
}

Corner CoveredCorner(const CalcSettings& settings)
{
    const Corner area{std::min(settings.StartX, settings.FinalX), std::max(settings.StartY, settings.FinalY),
                      std::abs(settings.FinalX - settings.StartX)};
    if (Usable(area)) return area;
    const WorldRect world = DefaultWorld(settings);
    return {world.Left, world.Top, world.Width()};
}

} // namespace

FloorPlan FirstPlacement(const std::string& path, QSizeF pictureSize, const CalcSettings& settings)
{
    FloorPlan plan;
    plan.Path = path;
    const Corner corner = CoveredCorner(settings);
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
        const double width = plan.MetresPerUnit * oldPictureSize.width();
        replaced.MetresPerUnit = ClampedPlanScale(width / newPictureSize.width());
    }
    return replaced;
}

} // namespace ferrano
