// The report at full capacity: two loops of 40 angular points and a 40 x 40
// grid with negative values shown. "ShowFieldReport" runs the Calculate
// field command from its click to the report window shown and drawn;
// "WriteReportDocument" is the writing of the text alone.
// "ElectricsWindowFollows" is the loop electrics window taking a changed
// model of the same size, in quadrature: every figure computed and worded,
// the table filled and the window with its plot drawn.

#include "FullCapacity.h"
#include "core/FieldComputation.h"
#include "report/FieldReport.h"
#include "report/ReportDocument.h"
#include "ui/CommonDialogs.h"
#include "ui/ElectricsWindow.h"
#include "ui/MainWindow.h"
#include "ui/Messages.h"
#include "ui/ReportWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace ferrano;

class SilentMessages : public MessageService {
public:
    void Inform(QWidget*, const QString&, const QString&) override {}
    void ShowError(QWidget*, const QString&, const QString& text) override { qFatal("%s", qPrintable(text)); }
    Answer AskToSave(QWidget*, const QString&, const QString&, const Choices&) override { return Answer::Discard; }
};

void BM_ShowFieldReport(benchmark::State& state)
{
    QTemporaryDir directory;
    SilentMessages messages;
    PlatformDialogs dialogs;
    MainWindow form(
        {&messages, FERRANO_LANGUAGES_DIR,
         UserSettings(std::make_unique<QSettings>(directory.filePath(QStringLiteral("s.ini")), QSettings::IniFormat)),
         [] { return QDate(2026, 12, 12); }, [](const QUrl&) {}, &dialogs});
    bench::SetFullCapacity(form.Settings());
    form.WriteSettings();
    form.show();
    QApplication::processEvents();
    auto* calculate = form.findChild<QPushButton*>(QStringLiteral("Button5"));
    for ([[maybe_unused]] auto _ : state) {
        calculate->click();
        auto* report = form.findChild<ReportWindow*>();
        report->repaint(); // drawn once, now
        QApplication::processEvents();
        state.PauseTiming();
        delete report;
        state.ResumeTiming();
    }
}

void BM_WriteReportDocument(benchmark::State& state)
{
    CalcSettings settings;
    SetDefaults(settings, "12/12/26");
    bench::SetFullCapacity(settings);
    GridResult grid;
    ComputeGrid(settings, grid);
    const LanguageTexts texts;
    for ([[maybe_unused]] auto _ : state) {
        QTextDocument document;
        const FieldReport report = BuildFieldReport(settings, grid, texts, NumberLocale{});
        benchmark::DoNotOptimize(WriteReportDocument(document, report));
    }
}

void BM_ElectricsWindowFollows(benchmark::State& state)
{
    SilentMessages messages;
    PlatformDialogs dialogs;
    const LanguageTexts texts;
    ElectricsWindow window(texts, QStringLiteral("Ferrano calculation"), messages, dialogs, nullptr);
    CalcSettings settings;
    SetDefaults(settings, "12/12/26");
    bench::SetFullCapacity(settings);
    settings.Quadrature = true;
    window.ShowModel(settings);
    window.show();
    QApplication::processEvents();
    int change = 0;
    for ([[maybe_unused]] auto _ : state) {
        // A new current each time, as typing gives it: nothing is cached.
        settings.Loops[0].Current = 1.0 + 0.01 * (++change % 50);
        window.ShowModel(settings);
        window.repaint();
        QApplication::processEvents();
    }
}

BENCHMARK(BM_ShowFieldReport)->Name("ShowFieldReport/full_capacity")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteReportDocument)->Name("WriteReportDocument/full_capacity")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElectricsWindowFollows)
    ->Name("ElectricsWindowFollows/full_capacity")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
