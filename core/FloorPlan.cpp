#include "core/FloorPlan.h"

#include <cmath>
#include <numbers>

namespace ferrano {

namespace {

// The calibrations a plan may have: from a micrometre to a kilometre a unit.
constexpr double SmallestMetresPerUnit = 1e-6;
constexpr double LargestMetresPerUnit = 1e3;

struct Turn {
    double Cos = 1.0, Sin = 0.0;
};

Turn TurnOf(const FloorPlan& plan)
{
    const double radians = plan.RotationDegrees * std::numbers::pi / 180.0;
    return {std::cos(radians), std::sin(radians)};
}

} // namespace

PlanPoint PlanToWorld(const FloorPlan& plan, PlanPoint unit)
{
    // The picture's Y runs down, the plane's up.
    const double right = unit.X * plan.MetresPerUnit;
    const double up = -unit.Y * plan.MetresPerUnit;
    const Turn turn = TurnOf(plan);
    return {plan.X + turn.Cos * right - turn.Sin * up, plan.Y + turn.Sin * right + turn.Cos * up};
}

PlanPoint WorldToPlan(const FloorPlan& plan, PlanPoint metres)
{
    const double dx = metres.X - plan.X;
    const double dy = metres.Y - plan.Y;
    const Turn turn = TurnOf(plan);
    const double right = turn.Cos * dx + turn.Sin * dy;
    const double up = -turn.Sin * dx + turn.Cos * dy;
    return {right / plan.MetresPerUnit, -up / plan.MetresPerUnit};
}

std::optional<FloorPlan> Calibrated(const FloorPlan& plan, PlanPoint a, PlanPoint b, double metres)
{
    const double units = std::hypot(b.X - a.X, b.Y - a.Y);
    if (!(units > 0.0) || !std::isfinite(units) || !(metres > 0.0) || !std::isfinite(metres)) return std::nullopt;
    const double scale = metres / units;
    if (!(scale >= SmallestMetresPerUnit && scale <= LargestMetresPerUnit)) return std::nullopt;
    const PlanPoint anchor = PlanToWorld(plan, a);
    FloorPlan calibrated = plan;
    calibrated.MetresPerUnit = scale;
    calibrated.X = 0.0;
    calibrated.Y = 0.0;
    const PlanPoint moved = PlanToWorld(calibrated, a);
    calibrated.X = anchor.X - moved.X;
    calibrated.Y = anchor.Y - moved.Y;
    return calibrated;
}

} // namespace ferrano
