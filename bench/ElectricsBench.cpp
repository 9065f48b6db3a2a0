// Every figure of the loop-electrics window for the model at full capacity:
// two loops of 40 angular points in quadrature, each with its own channel.
// ComputeElectrics computes the inductances and their mutual inductance,
// the report grid, a 200 x 200 raster at the measure height (both rules)
// and one at the standing height, and the verdicts; the window redraws on
// every edit, so the whole must stay well within a frame (16 ms).
// ResponseCurve is the plot's curve for one loop.

#include "FullCapacity.h"
#include "core/Electrics.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ferrano;

CalcSettings FullCapacityInQuadrature()
{
    CalcSettings settings;
    SetDefaults(settings, "");
    bench::SetFullCapacity(settings);
    settings.Quadrature = true;
    settings.Loops[1].Current = 0.8;
    settings.Electrics.Loops[1].Channel.Kind = AmplifierKind::VoltageDrive;
    settings.Electrics.Loops[1].Loss = {0.0, 1.0, 4.0};
    return settings;
}

void BM_ComputeElectrics(benchmark::State& state)
{
    const CalcSettings settings = FullCapacityInQuadrature();
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(ComputeElectrics(settings).BestShare);
}

void BM_ResponseCurve(benchmark::State& state)
{
    const CalcSettings settings = FullCapacityInQuadrature();
    const ElectricsFigures figures = ComputeElectrics(settings);
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(ResponseCurve(settings, figures, 1, 400).data());
}

BENCHMARK(BM_ComputeElectrics)
    ->Name("ComputeElectrics/full_capacity_quadrature")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ResponseCurve)->Name("ResponseCurve/400_points")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
