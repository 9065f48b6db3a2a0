#pragma once

// The floor plan under the map: a picture of the building placed in the
// loops' co-ordinates. The picture is measured in its own units (a raster
// picture's pixels, an SVG picture's user units of its default size) with
// the Y axis down, as pictures are; the plan scales them to metres,
// rotates them and places the picture's top-left corner in the plane.

#include <optional>
#include <string>

namespace ferrano {

struct PlanPoint {
    double X = 0.0, Y = 0.0;

    friend bool operator==(const PlanPoint&, const PlanPoint&) = default;
};

struct FloorPlan {
    std::string Path;                // UTF-8, absolute in the model; empty: no plan
    double MetresPerUnit = 0.01;     // the calibration: > 0
    double X = 0.0, Y = 0.0;         // m: where the picture's top-left corner lies
    double RotationDegrees = 0.0;    // anticlockwise, about the top-left corner
    double Opacity = DefaultOpacity; // MinOpacity to 1

    static constexpr double DefaultOpacity = 0.6;
    static constexpr double MinOpacity = 0.05;
    // A scale beyond these is a slip, not a drawing: a micrometre a unit
    // already takes a picture of a million units to cover a metre, and a
    // kilometre a unit makes one pixel a whole site.
    static constexpr double MinMetresPerUnit = 1e-6;
    static constexpr double MaxMetresPerUnit = 1e3;
    // Degrees either way; a turn past a whole one adds nothing.
    static constexpr double MaxRotationDegrees = 360.0;
    // Metres either way for each co-ordinate of the corner: a kilometre
    // from the origin is already beyond any room a loop is laid in.
    static constexpr double MaxCornerMetres = 1000.0;

    bool IsShown() const { return !Path.empty(); }

    friend bool operator==(const FloorPlan&, const FloorPlan&) = default;
};

// Whether metresPerUnit is a scale a plan may have: from MinMetresPerUnit
// to MaxMetresPerUnit. A design holding another is refused when opened.
constexpr bool IsPlanScale(double metresPerUnit)
{
    return metresPerUnit >= FloorPlan::MinMetresPerUnit && metresPerUnit <= FloorPlan::MaxMetresPerUnit;
}
// Whether a co-ordinate of the corner is one a plan may have: from
// -MaxCornerMetres to MaxCornerMetres. The design file, the panel, the
// calibration and the placing all hold the corner to it.
constexpr bool IsPlanCorner(double metres)
{
    return metres >= -FloorPlan::MaxCornerMetres && metres <= FloorPlan::MaxCornerMetres;
}
// metresPerUnit brought within that range; a NaN gives the default scale.
double ClampedPlanScale(double metresPerUnit);

// Where a point of the picture (in its units, Y down) lies in the plane, in
// metres, and back.
PlanPoint PlanToWorld(const FloorPlan& plan, PlanPoint unit);
PlanPoint WorldToPlan(const FloorPlan& plan, PlanPoint metres);

// The plan scaled so that the picture's points a and b (in its units) lie
// metres apart, a staying where it lies in the plane; nothing for two
// points at one place or a distance that is not a finite number above 0,
// or a scale or a corner beyond what a plan may have.
std::optional<FloorPlan> Calibrated(const FloorPlan& plan, PlanPoint a, PlanPoint b, double metres);

// The plan moved so that the picture's point unit (in its units) lies at
// metres, its scale and turn kept; nothing where the corner would leave
// the range a plan may have.
std::optional<FloorPlan> PlacedAt(const FloorPlan& plan, PlanPoint unit, PlanPoint metres);

} // namespace ferrano
