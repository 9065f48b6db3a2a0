// The field map's redraw: the field computed at a window's resolution with
// its colours and band lines, and a whole exported PNG.

#include "FullCapacity.h"
#include "map/MapExport.h"
#include "map/MapPicture.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace ferrano::bench {
namespace {

CalcSettings Model(bool full)
{
    CalcSettings settings;
    SetDefaults(settings, "");
    if (full) SetFullCapacity(settings);
    return settings;
}

// The picture of a window of about 960 x 640: a map area of 680 x 560.
void RedrawMap(benchmark::State& state)
{
    const CalcSettings settings = Model(state.range(0) != 0);
    const MapView view(DefaultWorld(settings), QRectF(0, 0, 680, 560));
    for ([[maybe_unused]] auto _ : state) {
        MapField field = ComputeMapField(settings, view.Visible(), QSize(680, 560), MapMode::Magnitude);
        benchmark::DoNotOptimize(field);
    }
}
BENCHMARK(RedrawMap)->Arg(0)->Arg(1)->ArgName("full")->Unit(benchmark::kMillisecond);

void ExportPng(benchmark::State& state)
{
    const CalcSettings settings = Model(true);
    MapTexts texts;
    MapScene scene;
    scene.Settings = &settings;
    scene.Texts = &texts;
    for ([[maybe_unused]] auto _ : state) {
        QByteArray png = MapPng(DefaultExportSize, DefaultWorld(settings), scene);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(ExportPng)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ferrano::bench

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
