#pragma once

// The model at full capacity: two loops of 40 angular points each, side by
// side, and a 40 x 40 grid over both with negative values shown.

#include "core/LoopModel.h"

#include <cmath>

namespace ferrano::bench {

inline void FortyCorners(LoopSettings& loop, double centreX, double centreY, double radius)
{
    loop.AngularPointCount = MaxAngularPoints;
    loop.AngularPoints.resize(MaxAngularPoints + 1);
    for (int i = 0; i < MaxAngularPoints; ++i) {
        const double angle = -2.0 * M_PI * i / MaxAngularPoints; // clockwise
        loop.AngularPoints[i] = {centreX + radius * std::cos(angle), centreY + radius * std::sin(angle)};
    }
    loop.AngularPoints[MaxAngularPoints] = loop.AngularPoints[0];
}

inline void SetFullCapacity(CalcSettings& settings)
{
    FortyCorners(settings.Loops[0], 5, 6, 5);
    FortyCorners(settings.Loops[1], 12, 6, 4);
    settings.TwoLoops = true;
    settings.ShowNegativeValues = true;
    settings.StartX = -5;
    settings.StartY = -5;
    settings.FinalX = 20;
    settings.FinalY = 17;
    settings.ResultsX = MaxResults;
    settings.ResultsY = MaxResults;
}

} // namespace ferrano::bench
