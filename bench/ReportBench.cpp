// The report at full capacity: two loops of 40 angular points and a 40 x 40
// grid with negative values shown. "ShowFieldReport" runs the Calculate
// field command from its click to the report window shown and drawn;
// "WriteReportDocument" is the writing of the text alone.

#include "core/FieldComputation.h"
#include "report/FieldReport.h"
#include "report/ReportDocument.h"
#include "ui/CommonDialogs.h"
#include "ui/MainUnit.h"
#include "ui/Messages.h"
#include "ui/Veldst.h"

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace ferrano;

class SilentMessages : public MessageService {
public:
    void Inform(QWidget*, const QString&, const QString&) override {}
    void ShowError(QWidget*, const QString&, const QString& text) override { qFatal("%s", qPrintable(text)); }
    Answer AskToSave(QWidget*, const QString&, const QString&, const Choices&) override { return Answer::Discard; }
};

void FortyCorners(LoopSettings& loop, double centreX, double centreY, double radius)
{
    loop.AngularPointCount = MaxAngularPoints;
    loop.AngularPoints.resize(MaxAngularPoints + 1);
    for (int i = 0; i < MaxAngularPoints; ++i) {
        const double angle = -2.0 * M_PI * i / MaxAngularPoints;
        loop.AngularPoints[i] = {centreX + radius * std::cos(angle), centreY + radius * std::sin(angle)};
    }
    loop.AngularPoints[MaxAngularPoints] = loop.AngularPoints[0];
}

void FullCapacity(CalcSettings& settings)
{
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
}

void BM_ShowFieldReport(benchmark::State& state)
{
    QTemporaryDir directory;
    SilentMessages messages;
    PlatformDialogs dialogs;
    TMainForm form({&messages, FERRANO_LANGUAGES_DIR,
                    StoredChoice(std::make_unique<QSettings>(directory.filePath(QStringLiteral("s.ini")),
                                                             QSettings::IniFormat)),
                    [] { return QDate(2026, 12, 12); }, [](const QUrl&) {}, &dialogs});
    FullCapacity(form.Settings());
    form.WriteSettings();
    form.show();
    QApplication::processEvents();
    auto* calculate = form.findChild<QPushButton*>(QStringLiteral("Button5"));
    for (auto _ : state) {
        calculate->click();
        auto* report = form.findChild<TVeldstForm*>();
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
    FullCapacity(settings);
    GridResult grid;
    ComputeGrid(settings, grid);
    const LanguageTexts texts;
    for (auto _ : state) {
        QTextDocument document;
        const FieldReport report = BuildFieldReport(settings, grid, texts, NumberLocale{});
        benchmark::DoNotOptimize(WriteReportDocument(document, report));
    }
}

BENCHMARK(BM_ShowFieldReport)->Name("ShowFieldReport/full_capacity")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteReportDocument)->Name("WriteReportDocument/full_capacity")->Unit(benchmark::kMillisecond);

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
