// The field map: a 400 x 300 raster over two loops of 40 angular points
// each, that is 2 x 40 x 120,000 = 9.6 million segment terms per map.
// "ComputeFieldMap" is what the window calls (the best vector path, every
// core); the others fix the path and the thread count to show what each
// contributes. time_per_term is the wall time of one map divided by its
// segment terms.

#include "FullCapacity.h"
#include "core/Coverage.h"
#include "core/FieldMap.h"
#include "core/FieldMapKernel.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace ferrano;
using mapkernel::VectorPath;

constexpr MapRaster Raster{-5, -5, 20, 17, 400, 300};
constexpr double TermsPerMap = 2.0 * MaxAngularPoints * 400 * 300;

CalcSettings FullCapacity()
{
    CalcSettings settings;
    SetDefaults(settings, "");
    bench::SetFullCapacity(settings);
    return settings;
}

void SetCounters(benchmark::State& state)
{
    state.counters["time_per_term"] = benchmark::Counter(TermsPerMap, benchmark::Counter::kIsIterationInvariantRate
                                                                          | benchmark::Counter::kInvert);
}

void BM_ComputeFieldMap(benchmark::State& state)
{
    const CalcSettings settings = FullCapacity();
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(ComputeFieldMap(settings, Raster).Values.data());
    SetCounters(state);
    state.SetLabel(mapkernel::PathName(mapkernel::BestPath()));
}

void BM_PathAndThreads(benchmark::State& state)
{
    const auto path = static_cast<VectorPath>(state.range(0));
    if (!mapkernel::Supports(path)) {
        state.SkipWithError("this processor lacks the path");
        return;
    }
    const CalcSettings settings = FullCapacity();
    std::vector<double> xs, ys;
    for (int column = 0; column < Raster.Columns; ++column) xs.push_back(Raster.X(column));
    for (int row = 0; row < Raster.Rows; ++row) ys.push_back(Raster.Y(row));
    const int threads = static_cast<int>(state.range(1));
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(mapkernel::ComputeFieldMapWith(settings, xs, ys, path, threads).Values.data());
    SetCounters(state);
    state.SetLabel(mapkernel::PathName(path));
}

// The coverage figures of the full-capacity model over its 40 x 40 grid's
// rectangle: the grid, a 200 x 200 map and the spill at 1 m and 3 m.
void BM_ComputeCoverage(benchmark::State& state)
{
    const CalcSettings settings = FullCapacity();
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(ComputeCoverage(settings).SpillAt3m);
}

BENCHMARK(BM_ComputeCoverage)->Name("ComputeCoverage/full_capacity")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ComputeFieldMap)->Name("ComputeFieldMap/400x300")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PathAndThreads)
    ->Name("ComputeFieldMapWith/400x300")
    ->ArgNames({"path", "threads"})
    ->ArgsProduct({{static_cast<int>(VectorPath::Baseline), static_cast<int>(VectorPath::Avx2),
                    static_cast<int>(VectorPath::Avx512)},
                   {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
