// ComputeGrid at full capacity: two loops of 40 angular points each and a
// 40 x 40 grid, that is 2 x 40 x 1600 = 128,000 segment terms per grid.
// time_per_term is the wall time of one grid divided by its segment terms.

#include "FullCapacity.h"
#include "core/FieldComputation.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ferrano;

CalcSettings FullCapacity()
{
    CalcSettings settings;
    SetDefaults(settings, "");
    bench::SetFullCapacity(settings);
    return settings;
}

constexpr double TermsPerGrid = 2.0 * MaxAngularPoints * MaxResults * MaxResults;

template <void (*Compute)(const CalcSettings&, GridResult&)>
void BM_Grid(benchmark::State& state)
{
    const CalcSettings settings = FullCapacity();
    GridResult result;
    for ([[maybe_unused]] auto _ : state) {
        Compute(settings, result);
        benchmark::DoNotOptimize(result.Values.data());
    }
    state.counters["time_per_term"] = benchmark::Counter(TermsPerGrid, benchmark::Counter::kIsIterationInvariantRate
                                                                           | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Grid<ComputeGrid>)->Name("ComputeGrid/full_capacity")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Grid<ComputeGridPointByPoint>)
    ->Name("ComputeGridPointByPoint/full_capacity")
    ->Unit(benchmark::kMicrosecond);

} // namespace
