#pragma once

// Where a floor plan first lies, and the values its panel accepts: the
// window's choices that need no widget.

#include "core/ElectricsSettings.h"
#include "core/FloorPlan.h"
#include "core/LoopModel.h"

#include <QSizeF>

#include <optional>
#include <string>
#include <vector>

namespace ferrano {

// The values the floor-plan panel accepts as typed: each co-ordinate of
// the corner in metres, the turn in degrees anticlockwise, the opacity in
// percent.
inline constexpr ValueRange PlanPositionRange{-FloorPlan::MaxCornerMetres, FloorPlan::MaxCornerMetres};
inline constexpr ValueRange PlanRotationRange{-360.0, 360.0};
inline constexpr ValueRange PlanOpacityRange{FloorPlan::MinOpacity * 100.0, 100.0};

// A plan newly loaded from path whose picture has pictureSize units: it
// covers the listening area's width with its top-left corner at the area's
// top-left corner, so that the picture is in view and roughly to scale
// before it is calibrated. A listening area of no width (or not finite)
// gives the width of the map's default view instead.
FloorPlan FirstPlacement(const std::string& path, QSizeF pictureSize, const CalcSettings& settings);

// plan with the picture at path, of newPictureSize units, in place of one
// of oldPictureSize: the same corner, turn, opacity and width in metres.
// Both placements keep the scale within what a plan may have, so that the
// design can be opened again.
FloorPlan ReplacedPlacement(const FloorPlan& plan, QSizeF oldPictureSize, const std::string& path,
                            QSizeF newPictureSize);

// The four corners of the picture of pictureSize units placed as plan
// says, in metres on the floor. None while no plan is shown or the picture
// has no size.
std::vector<PlanPoint> PlanCornersInWorld(const FloorPlan& plan, QSizeF pictureSize);

// The places the panel's fields show: centimetres, hundredths of a
// degree, tenths of a percent. The model keeps its exact value; a field
// the user leaves untouched changes nothing.
inline constexpr int PlanPositionDecimals = 2;
inline constexpr int PlanRotationDecimals = 2;
inline constexpr int PlanOpacityDecimals = 1;

// value rounded to decimals places (half away from zero) for a field to show.
double ShownInField(double value, int decimals);

// The listening area's start and final points.
struct AreaCorners {
    double StartX = 0.0, StartY = 0.0, FinalX = 0.0, FinalY = 0.0;

    friend bool operator==(const AreaCorners&, const AreaCorners&) = default;
};

// The listening area is rounded outward to whole centimetres when it is
// set to what the design holds: the finest step the map snaps to.
inline constexpr double AreaStepsPerMetre = 100.0;

// The listening area around the active loops' angular points, or around
// the picture of pictureSize units placed as plan says, rounded outward to
// centimetres. Each keeps the direction the settings' area runs in (start
// left or right of final, above or below). Nothing where there is no area
// to set: no loop of two points or more, an extent of no width or height,
// or a co-ordinate that is not finite.
std::optional<AreaCorners> AreaAroundLoops(const CalcSettings& settings);
std::optional<AreaCorners> AreaAroundPlan(const CalcSettings& settings, QSizeF pictureSize);

// settings with the listening area set to area.
void SetArea(CalcSettings& settings, const AreaCorners& area);

} // namespace ferrano
