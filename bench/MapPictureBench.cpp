// The field map's redraw: the field computed at a window's resolution with
// its colours and band lines, and a whole exported PNG.

#include "FullCapacity.h"
#include "core/LoopEditing.h"
#include "map/FloorPlanPicture.h"
#include "map/MapEditing.h"
#include "map/MapExport.h"
#include "map/MapPicture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <variant>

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

// The map window's whole redraw: the field computed at the window's raster
// (a point per 2 x 2 pixels: 400 x 300 for a map area of 800 x 600), its
// colours and band lines, then everything painted as the window paints it,
// colour bar included. Arguments: the full-capacity model, decibels, and
// which part is measured (0 all, 1 the field with its colours and lines
// only, 2 the painting only).
void RedrawMap(benchmark::State& state)
{
    const CalcSettings settings = Model(state.range(0) != 0);
    const MapTexts texts;
    const MapMode mode = state.range(1) != 0 ? MapMode::Decibels : MapMode::Magnitude;
    const MapScene scene = BuildMapScene(settings, texts, NumberLocale{}, {mode, ScaleRange::ListeningArea, {}},
                                         nullptr, QFont());
    const QRectF mapArea(0, 0, 800, 600);
    const QRectF barArea(808, 8, 180, 584);
    const MapView view(DefaultWorld(settings), mapArea);
    const auto compute = [&] {
        return ComputeMapField(settings, view.Visible(), ScreenResolution(mapArea.size()), scene.Mode);
    };
    QImage window(1000, 600, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&](const MapField& field) {
        QPainter painter(&window);
        painter.fillRect(window.rect(), Qt::white);
        PaintMap(painter, view, field, scene);
        PaintColourBar(painter, barArea, field, scene);
    };
    const MapField computed = compute();
    for ([[maybe_unused]] auto _ : state) {
        switch (state.range(2)) {
        case 1: benchmark::DoNotOptimize(compute()); break;
        case 2: paint(computed); break;
        default: paint(compute());
        }
    }
}
BENCHMARK(RedrawMap)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->ArgNames({"full", "dB", "part"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void ExportPng(benchmark::State& state)
{
    const CalcSettings settings = Model(true);
    const MapTexts texts;
    const MapScene scene = BuildMapScene(settings, texts, NumberLocale{}, {}, nullptr, QFont());
    for ([[maybe_unused]] auto _ : state) {
        QByteArray png = MapPng(DefaultExportSize, DefaultWorld(settings), scene);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(ExportPng)->Unit(benchmark::kMillisecond);

// One step of a drag on the map window: the hovered point found under the
// pointer, the point moved (snapped, checked and applied to a copy of the
// model), the preview's field computed at the 400 x 300 raster and
// everything painted with the editing marks, as the canvas does for each
// move of the mouse. Arguments: the full-capacity model, decibels, the
// shipped hall's floor plan (an SVG of some 200 shapes) under the map.
void DragStep(benchmark::State& state)
{
    const CalcSettings settings = Model(state.range(0) != 0);
    const MapTexts texts;
    const MapMode mode = state.range(1) != 0 ? MapMode::Decibels : MapMode::Magnitude;
    MapScene scene = BuildMapScene(settings, texts, NumberLocale{}, {mode, ScaleRange::ListeningArea, {}}, nullptr,
                                   QFont());
    if (state.range(2) != 0) {
        const FloorPlanLoad plan = LoadFloorPlanPicture(QStringLiteral(FERRANO_EXAMPLES_DIR "/hall-plan.svg"));
        if (!std::holds_alternative<std::shared_ptr<const FloorPlanPicture>>(plan))
            state.SkipWithError("the hall's plan cannot be read");
        else scene.Plan = std::get<std::shared_ptr<const FloorPlanPicture>>(plan);
    }
    const QRectF mapArea(0, 0, 800, 600);
    const QRectF barArea(808, 8, 180, 584);
    const MapView view(DefaultWorld(settings), mapArea);
    const AngularPoint corner = settings.Loops[0].AngularPoints[1];
    const MapTarget dragged = HandleAt(view, settings, view.ToPixel({corner.X, corner.Y}));
    if (dragged.What != MapTarget::Kind::AngularPoint) state.SkipWithError("no point under the pointer");
    QImage window(1000, 600, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for ([[maybe_unused]] auto _ : state) {
        // To and fro by up to a metre, so that every step changes the model.
        const double offset = (step++ % 20) * 0.05;
        const AngularPoint to = Snapped(AngularPoint{corner.X + offset, corner.Y - offset}, DefaultSnapStep);
        scene.Settings = settings;
        // Over the default loop's 10 m x 12 m, a little wider than the room.
        if (scene.Plan) scene.Settings.Plan = {"hall-plan.svg", 0.01, -1.0, 12.0, 0.0, FloorPlan::DefaultOpacity};
        if (Apply(scene.Settings, MoveHandle(dragged, to)) != EditRefusal::None) state.SkipWithError("refused");
        const MapField field = ComputeMapField(scene.Settings, view.Visible(), ScreenResolution(mapArea.size()),
                                               scene.Mode);
        QPainter painter(&window);
        painter.fillRect(window.rect(), Qt::white);
        PaintMap(painter, view, field, scene);
        PaintEditMarks(painter, view, scene.Settings, {dragged, dragged, true});
        PaintColourBar(painter, barArea, field, scene);
    }
}
BENCHMARK(DragStep)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"full", "dB", "plan"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
