#pragma once

// What the field map (single precision) is checked against: FieldAtPoint in
// double precision, within a bound that scales with the size of the terms
// summed, since the float error of a sum of terms of both signs is relative
// to the terms, not to the sum.

#include "core/FieldComputation.h"
#include "core/FloatError.h"
#include "core/LoopModel.h"

#include <cmath>
#include <limits>
#include <random>

namespace ferrano::maptest {

// The float map may differ from FieldAtPoint by at most
//   MapToleranceUlps x 2^-24 x TermScale(settings, x, y),
// TermScale being the sum of the magnitudes of every segment term (A/m).
// Where it comes from: each term is about fifteen float operations on
// offsets taken exactly in double and rounded once to float (each off by at
// most half an ulp), and up to 80 terms are summed, each sum rounded once;
// so a term is off by at most ~16 ulp of itself and the sum by at most
// ~80 ulp of TermScale in the worst case of every rounding adding up. On
// the random models of these tests (heights 0.2 to 3 m, co-ordinates within
// 25 m) the largest difference seen is well under 10 ulp of TermScale; 128
// leaves room for the worst case.
inline constexpr double MapToleranceUlps = 128.0;
inline constexpr double FloatUlp = 0x1p-24;

// The sum of the magnitudes of the segment terms of the active loops at
// (x, y), Windings x current included; each segment's term is taken alone
// through SumLoop on a one-segment loop. Raises FloatError as SumLoop does.
inline double TermScale(const CalcSettings& settings, double x, double y)
{
    double scale = 0.0;
    const int loops = settings.TwoLoops ? 2 : 1;
    for (int l = 0; l < loops; ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        for (int i = 0; i < loop.AngularPointCount; ++i) {
            LoopSettings one = loop;
            one.AngularPointCount = 1;
            one.AngularPoints = {loop.AngularPoints[static_cast<std::size_t>(i)],
                                 loop.AngularPoints[static_cast<std::size_t>(i) + 1]};
            double field = 0.0, wire = 0.0;
            SumLoop(one, x, y, field, wire);
            scale += std::fabs(field);
        }
    }
    return scale;
}

inline double MapTolerance(const CalcSettings& settings, double x, double y)
{
    return MapToleranceUlps * FloatUlp * TermScale(settings, x, y);
}

struct RandomModel {
    std::mt19937_64 engine;

    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine); }
    int Integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }

    void Loop(LoopSettings& loop)
    {
        loop.Current = Uniform(-5, 5);
        loop.MeasureHeight = Uniform(0.2, 3);
        loop.Windings = Integer(1, 4);
        loop.AngularPointCount = Integer(2, 40);
        loop.AngularPoints.resize(static_cast<std::size_t>(loop.AngularPointCount) + 1);
        for (AngularPoint& point : loop.AngularPoints) point = {Uniform(-20, 20), Uniform(-20, 20)};
        if (Integer(0, 1)) loop.AngularPoints.back() = loop.AngularPoints.front();
    }

    CalcSettings Settings()
    {
        CalcSettings settings;
        SetDefaults(settings, "");
        Loop(settings.Loops[0]);
        Loop(settings.Loops[1]);
        settings.TwoLoops = Integer(0, 1);
        settings.Quadrature = Integer(0, 1);
        settings.FieldIntensityInMaPerM = true;
        settings.ShowNegativeValues = true;
        settings.StartX = Uniform(-25, 25);
        settings.StartY = Uniform(-25, 25);
        settings.FinalX = Uniform(-25, 25);
        settings.FinalY = Uniform(-25, 25);
        settings.ResultsX = Integer(2, 40);
        settings.ResultsY = Integer(2, 40);
        return settings;
    }
};

} // namespace ferrano::maptest
