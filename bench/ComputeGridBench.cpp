// ComputeGrid at full capacity: two loops of 40 angular points each and a
// 40 x 40 grid, that is 2 x 40 x 1600 = 128,000 segment terms per grid.
// time_per_term is the wall time of one grid divided by its segment terms.

#include "core/FieldComputation.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace ferrano;

void FortyCorners(LoopSettings& loop, double centreX, double centreY, double radius)
{
    loop.AngularPointCount = MaxAngularPoints;
    loop.AngularPoints.resize(MaxAngularPoints + 1);
    for (int i = 0; i < MaxAngularPoints; ++i) {
        const double angle = -2.0 * M_PI * i / MaxAngularPoints; // clockwise
        loop.AngularPoints[i] = {centreX + radius * std::cos(angle), centreY + radius * std::sin(angle)};
    }
    loop.AngularPoints[MaxAngularPoints] = loop.AngularPoints[0];
}

CalcSettings FullCapacity()
{
    CalcSettings settings;
    SetDefaults(settings, "");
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
    return settings;
}

constexpr double TermsPerGrid = 2.0 * MaxAngularPoints * MaxResults * MaxResults;

template <void (*Compute)(const CalcSettings&, GridResult&)>
void BM_Grid(benchmark::State& state)
{
    const CalcSettings settings = FullCapacity();
    GridResult result;
    for (auto _ : state) {
        Compute(settings, result);
        benchmark::DoNotOptimize(result.Values.data());
    }
    state.counters["time_per_term"] = benchmark::Counter(
        TermsPerGrid, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Grid<ComputeGrid>)->Name("ComputeGrid/full_capacity")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Grid<ComputeGridPointByPoint>)->Name("ComputeGridPointByPoint/full_capacity")->Unit(benchmark::kMicrosecond);

} // namespace
