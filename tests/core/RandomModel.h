#pragma once

// Random loop models for the checks of one computation against another:
// loops of 2 to 40 angular points anywhere within 20 m, some closed and
// some open, and a grid anywhere within 25 m.

#include "core/LoopModel.h"

#include <cstddef>
#include <random>

namespace ferrano::test {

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

    // Any display: mA/m or levels, with or without negative values.
    CalcSettings Settings() { return Draw(true); }

    // Signed mA/m, as the field map and its figures read the field.
    CalcSettings SignedMilliamperes() { return Draw(false); }

private:
    CalcSettings Draw(bool anyDisplay)
    {
        CalcSettings settings;
        SetDefaults(settings, "");
        Loop(settings.Loops[0]);
        Loop(settings.Loops[1]);
        settings.TwoLoops = Integer(0, 1);
        settings.Quadrature = Integer(0, 1);
        settings.FieldIntensityInMaPerM = anyDisplay ? Integer(0, 3) != 0 : true;
        settings.ShowNegativeValues = anyDisplay ? Integer(0, 1) != 0 : true;
        settings.StartX = Uniform(-25, 25);
        settings.StartY = Uniform(-25, 25);
        settings.FinalX = Uniform(-25, 25);
        settings.FinalY = Uniform(-25, 25);
        settings.ResultsX = Integer(2, 40);
        settings.ResultsY = Integer(2, 40);
        return settings;
    }
};

} // namespace ferrano::test
