#include "core/FloorPlan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ferrano {

namespace {

struct Turn {
    double Cos = 1.0, Sin = 0.0;
};

// Quarter turns are exact, so that a plan turned by 90 degrees keeps its
// straight lines straight to the last bit.
Turn TurnOf(double degrees)
{
    const double quarters = degrees / 90.0;
    if (quarters == std::trunc(quarters) && std::abs(quarters) < 1e9) {
        switch (static_cast<long long>(std::fmod(quarters, 4.0) + 4.0) % 4) {
        case 0: return {1.0, 0.0};
        case 1: return {0.0, 1.0};
        case 2: return {-1.0, 0.0};
        default: return {0.0, -1.0};
        }
    }
    const double radians = degrees * std::numbers::pi / 180.0;
    return {std::cos(radians), std::sin(radians)};
}

} // namespace

double ClampedPlanScale(double metresPerUnit)
{
    if (std::isnan(metresPerUnit)) return FloorPlan{}.MetresPerUnit;
    return std::clamp(metresPerUnit, FloorPlan::MinMetresPerUnit, FloorPlan::MaxMetresPerUnit);
}

// The picture's X axis runs along the turned world X axis; its Y axis,
// pointing down, along the turned world -Y axis.
PlanPoint PlanToWorld(const FloorPlan& plan, PlanPoint unit)
{
    const Turn turn = TurnOf(plan.RotationDegrees);
    const double u = unit.X * plan.MetresPerUnit, v = unit.Y * plan.MetresPerUnit;
    return {plan.X + u * turn.Cos + v * turn.Sin, plan.Y + u * turn.Sin - v * turn.Cos};
}

PlanPoint WorldToPlan(const FloorPlan& plan, PlanPoint metres)
{
    const Turn turn = TurnOf(plan.RotationDegrees);
    const double dx = metres.X - plan.X, dy = metres.Y - plan.Y;
    return {(dx * turn.Cos + dy * turn.Sin) / plan.MetresPerUnit, (dx * turn.Sin - dy * turn.Cos) / plan.MetresPerUnit};
}

std::optional<FloorPlan> Calibrated(const FloorPlan& plan, PlanPoint a, PlanPoint b, double metres)
{
    const double units = std::hypot(b.X - a.X, b.Y - a.Y);
    if (!(units > 0.0) || !std::isfinite(units) || !(metres > 0.0) || !std::isfinite(metres)) return std::nullopt;
    FloorPlan scaled = plan;
    scaled.MetresPerUnit = metres / units;
    if (!IsPlanScale(scaled.MetresPerUnit)) return std::nullopt;
    // Point a stays where it lay: the corner moves by what a moved by.
    const PlanPoint before = PlanToWorld(plan, a);
    const PlanPoint after = PlanToWorld(scaled, a);
    scaled.X += before.X - after.X;
    scaled.Y += before.Y - after.Y;
    // Refused rather than clamped: a clamped corner would no longer keep a
    // where it lay, and the plan would be wrong without a word.
    if (!IsPlanCorner(scaled.X) || !IsPlanCorner(scaled.Y)) return std::nullopt;
    return scaled;
}

std::optional<FloorPlan> PlacedAt(const FloorPlan& plan, PlanPoint unit, PlanPoint metres)
{
    const PlanPoint now = PlanToWorld(plan, unit);
    FloorPlan placed = plan;
    placed.X += metres.X - now.X;
    placed.Y += metres.Y - now.Y;
    if (!IsPlanCorner(placed.X) || !IsPlanCorner(placed.Y)) return std::nullopt;
    return placed;
}

} // namespace ferrano
