#pragma once

// Where a floor plan first lies, and the values its panel accepts: the
// window's choices that need no widget.

#include "core/ElectricsSettings.h"
#include "core/FloorPlan.h"
#include "core/LoopModel.h"

#include <QSizeF>

#include <string>

namespace ferrano {

// The values the floor-plan panel accepts as typed.
inline constexpr ValueRange PlanPositionRange{-FloorPlan::MaxCornerMetres,
                                             FloorPlan::MaxCornerMetres}; // m, each co-ordinate of the corner
inline constexpr ValueRange PlanRotationRange{-360.0, 360.0};   // degrees, anticlockwise
inline constexpr ValueRange PlanOpacityRange{FloorPlan::MinOpacity * 100.0, 100.0}; // percent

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

} // namespace ferrano
