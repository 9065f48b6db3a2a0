// The field map's redraw: the field computed at a window's resolution with
// its colours and band lines, and a whole exported PNG.

#include "FullCapacity.h"
#include "core/LoopEditing.h"
#include "map/FloorPlanPicture.h"
#include "map/MapEditing.h"
#include "map/MapExport.h"
#include "map/MapPicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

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

// A plan of 1200 x 1000 units drawn as 20 000 short lines in a fixed
// pseudo-random scatter, as dense as a CAD export of a building; written
// to path, which is returned.
QString WriteDetailedPlan(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return {};
    QTextStream out(&file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1200\" height=\"1000\">\n"
        << "<rect width=\"1200\" height=\"1000\" fill=\"white\"/>\n";
    unsigned seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < 20000; ++i) {
        const int x = next(1200), y = next(1000);
        out << "<line x1=\"" << x << "\" y1=\"" << y << "\" x2=\"" << x + next(60) - 30 << "\" y2=\""
            << y + next(60) - 30 << "\" stroke=\"black\" stroke-width=\"0.8\"/>\n";
    }
    out << "</svg>\n";
    return path;
}

// One step of a drag on the map window: the hovered point found under the
// pointer, the point moved (snapped, checked and applied to a copy of the
// model), the preview's field computed at the 400 x 300 raster and
// everything painted with the editing marks, as the canvas does for each
// move of the mouse. Arguments: the full-capacity model, decibels, the
// floor plan under the map (0 none, 1 the shipped hall's SVG of some 200
// shapes, 2 a detailed plan of 20 000 lines as a CAD program exports it).
void DragStep(benchmark::State& state)
{
    const CalcSettings settings = Model(state.range(0) != 0);
    const MapTexts texts;
    const MapMode mode = state.range(1) != 0 ? MapMode::Decibels : MapMode::Magnitude;
    MapScene scene = BuildMapScene(settings, texts, NumberLocale{}, {mode, ScaleRange::ListeningArea, {}}, nullptr,
                                   QFont());
    QTemporaryDir directory;
    if (state.range(2) != 0) {
        const QString path = state.range(2) == 1 ? QStringLiteral(FERRANO_EXAMPLES_DIR "/hall-plan.svg")
                                                 : WriteDetailedPlan(directory.filePath("detailed.svg"));
        const FloorPlanLoad plan = LoadFloorPlanPicture(path);
        if (!std::holds_alternative<std::shared_ptr<const FloorPlanPicture>>(plan))
            state.SkipWithError("the plan cannot be read");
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
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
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
