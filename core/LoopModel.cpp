/*
 * Sets up and stores the loop model. SetDefaults fills both loops and the grid with the default
 * layout, and CopyLoop1 duplicates loop 1 into loop 2. The Stored helpers clamp converted field
 * values into the ranges the model keeps, and StoreAngularPointCount writes a count and sizes the
 * point array to match it.
 */
#include "core/LoopModel.h"

#include <algorithm>
#include <limits>

namespace ferrano {

namespace {

void SetDefaultLoop(LoopSettings& loop)
{
    loop.Current = 1.0;
    loop.MeasureHeight = 1.2;
    loop.Windings = 1;
    loop.AngularPointCount = 4;
    // Emptied first so that no earlier point survives.
    loop.AngularPoints.clear();
    // Five fresh entries, all (0, 0), for a count of 4: entries 0 and 4 stay at the origin, so the
    // rectangle is closed.
    loop.AngularPoints.resize(5);
    loop.AngularPoints[1] = {0.0, 12.0};
    loop.AngularPoints[2] = {10.0, 12.0};
    loop.AngularPoints[3] = {10.0, 0.0};
}

std::int32_t ClampToInt32(std::int64_t value, std::int32_t low, std::int32_t high)
{
    // Clamped while still 64 bits wide, so the narrowing cast always receives a value inside low
    // to high.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, low, high));
}

} // namespace

void SetDefaults(CalcSettings& settings, std::string_view todayText)
{
    for (LoopSettings& loop : settings.Loops) SetDefaultLoop(loop);
    settings.TwoLoops = false;
    settings.Quadrature = false;
    settings.FieldIntensityInMaPerM = true;
    settings.ShowNegativeValues = false;
    settings.Date = std::string(todayText);
    settings.ReservedFor.clear();
    settings.StartX = 0.0;
    settings.StartY = 0.0;
    settings.FinalX = 10.0;
    settings.FinalY = 12.0;
    settings.ResultsX = 11;
    settings.ResultsY = 13;
    settings.MeasurePointX = 5.0;
    settings.MeasurePointY = 6.0;
    settings.Electrics = ElectricsSettings{};
}

void CopyLoop1(CalcSettings& settings)
{
    settings.Loops[1] = settings.Loops[0];
}

std::int64_t Magnitude(std::int32_t value)
{
    const std::int64_t wide = value;
    return wide < 0 ? -wide : wide;
}

std::int32_t StoredWindings(std::int32_t converted)
{
    // -3 stores 3, 0 stores 1, and INT32_MIN, whose magnitude 2147483648 exceeds int32, stores
    // INT32_MAX.
    return ClampToInt32(Magnitude(converted), 1, std::numeric_limits<std::int32_t>::max());
}

std::int32_t StoredAngularPointCount(std::int32_t converted)
{
    return ClampToInt32(Magnitude(converted), MinAngularPoints, MaxAngularPoints);
}

std::int32_t StoredResultsCount(std::int32_t converted)
{
    return ClampToInt32(converted, MinResults, MaxResults);
}

void StoreAngularPointCount(LoopSettings& loop, std::int32_t converted)
{
    const std::int32_t count = StoredAngularPointCount(converted);
    if (count != loop.AngularPointCount) loop.AngularPoints.resize(static_cast<std::size_t>(count) + 1);
    loop.AngularPointCount = count;
}

} // namespace ferrano
