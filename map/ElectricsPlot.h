#pragma once

// The frequency-response plot of the loops' electrics, painted with a
// QPainter into any rectangle (a window's widget, a printed or exported
// page): from 100 Hz to 10 kHz on a log axis, an upper panel with each
// driven loop's field relative to 1 kHz over the shaded ±3 dB band the
// verdict judges, and a lower panel with the voltage each loop needs
// against what its amplifier channel can give (dashed). Every text is laid
// out in a box of its own first; the layout is what tests hold to the area.

#include "core/Electrics.h"
#include "core/LoopModel.h"
#include "core/NumberText.h"
#include "lang/TextTables.h"
#include "map/MapPicture.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace ferrano {

// One driven loop's curve (Loop from 0).
struct PlotCurve {
    int Loop = 0;
    std::vector<ResponsePoint> Points;
};

// The points the plot's curves are computed at: smooth at any size.
inline constexpr int PlotPoints = 121;

// Each driven loop's curve, from ResponseCurve; none without field.
std::vector<PlotCurve> ElectricsCurves(const CalcSettings& settings, const ElectricsFigures& figures,
                                       int count = PlotPoints);

// What the plot shows, with its texts worded.
struct ElectricsPlotContent {
    std::vector<PlotCurve> Curves; // none: the note instead
    QString AxisFrequency, AxisResponse, AxisVoltage;
    QString LegendBand;
    // One per curve: the loop's line (its field above, the voltage it needs
    // below) and its amplifier's limit.
    std::vector<QString> LegendLoop, LegendLimit;
    QString Note;        // shown where there are no curves
    NumberLocale Locale; // for the tick labels
};

// The content for curves, worded from texts. Raises FormatError for a
// legend pattern that does not fit.
ElectricsPlotContent BuildElectricsPlot(std::vector<PlotCurve> curves, const ElectricsTexts& texts,
                                        const NumberLocale& locale);

// The pen colour of a loop's curves (loop from 0).
QColor LoopCurveColour(int loop);

// One entry of the legend: the line it is drawn with and its text.
struct PlotLegendEntry {
    enum class Kind { Band, Loop, Limit } Symbol = Kind::Band;
    int Loop = 0;
    QRectF SymbolBox;
    TextBox Text;
};

struct ElectricsPlotLayout {
    bool Fits = false;    // every text in its box and both panels of a useful size
    QRectF ResponseFrame; // the upper panel's axes
    QRectF VoltageFrame;  // the lower panel's axes
    double ResponseLowDb = 0, ResponseHighDb = 0, ResponseStepDb = 0;
    double VoltageHighV = 0, VoltageStepV = 0; // the voltage axis runs from 0
    std::vector<PlotLegendEntry> Legend;
    std::vector<TextBox> Texts;         // panel titles, tick labels, the frequency axis's title
    std::vector<double> FrequencyTicks; // Hz, a tick line each
    std::optional<TextBox> NoteBox;     // where there are no curves
};

// The plot laid out in area with font: the legend across the top, each
// panel under its title, the frequencies below. An area too small for
// panels of a few lines gets an empty layout (Fits false): nothing but the
// white is drawn.
ElectricsPlotLayout LayOutElectricsPlot(const QRectF& area, const ElectricsPlotContent& content, const QFont& font);

void PaintElectricsPlot(QPainter& painter, const QRectF& area, const ElectricsPlotContent& content, const QFont& font);

} // namespace ferrano
