/*
 * Lays out and paints a two-panel frequency plot of the loops' field response and voltage with a
 * QPainter. ElectricsCurves computes each driven loop's points. BuildElectricsPlot words the
 * legend and axis texts into an ElectricsPlotContent. LayOutElectricsPlot turns that content, an
 * area and a font into an ElectricsPlotLayout of frames, axis ranges, tick frequencies and text
 * boxes. PaintElectricsPlot calls the layout itself on each paint and draws from it, so what is
 * drawn matches the layout, and callers can test a size through Fits without painting. FrequencyX
 * and ValueY put frequencies on a log axis and values on linear ones, for both layout and
 * painting.
 */
#include "map/ElectricsPlot.h"

#include "lang/Pattern.h"
#include "lang/TextConversion.h"
#include "map/ElectricsWording.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace ferrano {

namespace {

// Ink draws frames, ticks and all text, GridColour the grid lines, and BandColour both the shaded
// tolerance band and its legend symbol.
const QColor Ink(20, 20, 20);
const QColor GridColour(205, 205, 205);
const QColor BandColour(205, 232, 205);

// The response axis never runs wider than this: further down the field is
// gone for a listener, and up there something is wrong anyway.
constexpr double LowestShownDb = -40.0;
constexpr double HighestShownDb = 20.0;
// It always shows at least this much, so that the band has room around it.
constexpr double LeastShownDb = 6.0;

// These flags are used both to draw a text and to measure it in FitsBox and FlowLegend, so a box
// is checked with the same wrapping it is drawn with.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
constexpr int RightFlags = Qt::AlignRight | Qt::AlignVCenter;
constexpr int CentreFlags = Qt::AlignHCenter | Qt::AlignTop;

// The number of decades the frequency axis spans: the log10 of its high end over its low end. For
// 100 Hz to 10 kHz this is 2.
double Decades()
{
    return std::log10(PlotHighHz / ResponseLowHz);
}

// Maps a frequency onto the frame's width on a log scale, with the low end on the left edge and
// the high end on the right. On a 2-decade axis from 100 Hz, 1 kHz lands halfway across.
// Frequencies must be above zero.
double FrequencyX(const QRectF& frame, double frequencyHz)
{
    return frame.left() + frame.width() * std::log10(frequencyHz / ResponseLowHz) / Decades();
}

// Maps a value linearly onto the frame's height, with low at the bottom and high at the top,
// because screen y grows downward. Values outside low..high land outside the frame, and high must
// differ from low.
double ValueY(const QRectF& frame, double value, double low, double high)
{
    return frame.bottom() - frame.height() * (value - low) / (high - low);
}

// Line widths scale with the font, so print and screen keep the same proportions. A 16-pixel line
// height gives 2, and below 8 pixels the width stays at 1.
double LineWidth(const QFont& font)
{
    return std::max(1.0, QFontMetricsF(font).height() / 8.0);
}

QString Text(const std::string& text)
{
    return FromUtf8(text);
}

// Decibel ticks are whole numbers. A positive one gets a plus, so +6 and -6 read apart, while 0
// stays bare.
QString DecibelTick(double value, const NumberLocale& locale)
{
    std::string text = FixedText(value, 0, locale);
    if (value > 0.5) text.insert(text.begin(), '+');
    return Text(text);
}

// The decimals a step needs. For 0.05, log10 is -1.30 and its floor is -2, so 2 decimals; 2 or 20
// give 0. The small addition keeps log10(0.1), which may come out just under -1, from asking for a
// second decimal.
int StepDecimals(double step)
{
    return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

QString VoltageTick(double value, double step, const NumberLocale& locale)
{
    return Text(FixedText(value, StepDecimals(step), locale));
}

// An axis from Low to High in Step increments; High - Low is meant to be a whole number of steps.
struct Range {
    double Low = 0, High = 0, Step = 1;
};

// The response axis: the curves' extent, at least LeastShownDb either way,
// in steps of 1, 2, 3, 6, 10 or 20 dB with at most maxSteps of them.
Range ResponseRange(const std::vector<PlotCurve>& curves, int maxSteps)
{
    double low = -LeastShownDb, high = LeastShownDb;
    for (const PlotCurve& curve : curves)
        for (const ResponsePoint& point : curve.Points)
            if (std::isfinite(point.ResponseDb)) {
                low = std::min(low, point.ResponseDb);
                high = std::max(high, point.ResponseDb);
            }
    low = std::max(low, LowestShownDb);
    high = std::min(high, HighestShownDb);
    Range range;
    // Tries the steps from finest up and keeps the first whose rounded-out range has few enough
    // steps. With curves from -10 to +4 dB, low stays -10 and high is raised to 6. At 1 dB that is
    // 16 steps, so with maxSteps 8 the 2 dB step wins with -10..6. If no step fits, the 20 dB one
    // is kept.
    for (const double step : {1.0, 2.0, 3.0, 6.0, 10.0, 20.0}) {
        range = {std::floor(low / step) * step, std::ceil(high / step) * step, step};
        if ((range.High - range.Low) / step <= maxSteps) break;
    }
    return range;
}

// The voltage axis from 0: room for the need and the limit, in a 1-2-5
// step with at most maxSteps of them.
Range VoltageRange(const std::vector<PlotCurve>& curves, int maxSteps)
{
    double high = 0.0;
    for (const PlotCurve& curve : curves)
        for (const ResponsePoint& point : curve.Points) {
            if (std::isfinite(point.VoltageNeededV)) high = std::max(high, point.VoltageNeededV);
            if (std::isfinite(point.VoltageLimitV)) high = std::max(high, point.VoltageLimitV);
        }
    // The 5% headroom keeps the highest curve off the top edge. The clamp keeps log10 finite when
    // no voltage is finite or all are zero.
    high = std::clamp(high * 1.05, 1e-3, 1e7);
    // The power of ten just below an even split into maxSteps. For high 39.9 V and maxSteps 5,
    // 39.9/5 = 7.98, which gives a decade of 1.
    const double decade = std::pow(10.0, std::floor(std::log10(high / std::max(1, maxSteps))));
    Range range;
    // Continuing that example, factors 1, 2 and 5 need 40, 20 and 8 steps, and 10 gives 4 steps to
    // 40 V. The small subtraction keeps a high that is already a multiple of the step from
    // rounding up by one more step.
    for (const double factor : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
        const double step = decade * factor;
        range = {0.0, std::ceil(high / step - 1e-9) * step, step};
        if (range.High / step <= maxSteps) break;
    }
    return range;
}

std::vector<double> TickValues(const Range& range)
{
    std::vector<double> values;
    // Rounding the step count rather than truncating keeps a quotient such as 7.9999999 from
    // losing the top tick.
    const long long steps = std::llround((range.High - range.Low) / range.Step);
    for (long long i = 0; i <= steps; ++i) values.push_back(range.Low + static_cast<double>(i) * range.Step);
    return values;
}

// Every frequency with a tick: 1 to 9 times each decade, and 10 kHz.
std::vector<double> FrequencyTicks()
{
    std::vector<double> ticks;
    // For a 100 Hz to 10 kHz axis this gives 100, 200 up to 900, then 1000 up to 9000, then the
    // top end: 19 ticks in all.
    const int decades = static_cast<int>(std::lround(Decades()));
    for (int decade = 0; decade < decades; ++decade)
        for (int n = 1; n <= 9; ++n) ticks.push_back(ResponseLowHz * std::pow(10.0, decade) * n);
    ticks.push_back(PlotHighHz);
    return ticks;
}

// True where the frequency's leading digit is 1, 2 or 5; 2000 has log10 3.30, so its mantissa is
// 2. The small addition keeps an exact power such as 1000, whose log10 may fall just short of 3,
// from getting a mantissa of 10.
bool Labelled(double frequencyHz)
{
    const double mantissa = frequencyHz / std::pow(10.0, std::floor(std::log10(frequencyHz) + 1e-9));
    return std::fabs(mantissa - 1.0) < 1e-6 || std::fabs(mantissa - 2.0) < 1e-6 || std::fabs(mantissa - 5.0) < 1e-6;
}

// True for exact powers of ten, within a millionth of a decade.
bool Decade(double frequencyHz)
{
    const double exponent = std::log10(frequencyHz);
    return std::fabs(exponent - std::round(exponent)) < 1e-6;
}

// The band entry comes first, then a Loop and a Limit entry for each curve in curve order. A curve
// without a worded text gets an empty one, so the entry count follows the curves.
std::vector<PlotLegendEntry> LegendEntries(const ElectricsPlotContent& content)
{
    std::vector<PlotLegendEntry> entries{{PlotLegendEntry::Kind::Band, 0, {}, {{}, content.LegendBand, TextFlags}}};
    for (std::size_t i = 0; i < content.Curves.size(); ++i) {
        const int loop = content.Curves[i].Loop;
        const auto text = [&](const std::vector<QString>& texts) { return i < texts.size() ? texts[i] : QString(); };
        entries.push_back({PlotLegendEntry::Kind::Loop, loop, {}, {{}, text(content.LegendLoop), TextFlags}});
        entries.push_back({PlotLegendEntry::Kind::Limit, loop, {}, {{}, text(content.LegendLimit), TextFlags}});
    }
    return entries;
}

// The legend's entries in rows across width from top left; the bottom of
// the last row.
double FlowLegend(std::vector<PlotLegendEntry>& entries, const QRectF& area, const QFontMetricsF& metrics)
{
    // Each entry is a symbol sample 2.2 lines wide, a half-line gap and its text. Entries along a
    // row stand a line apart.
    const double line = metrics.height(), sample = line * 2.2, gap = line * 0.5;
    double x = area.left(), y = area.top(), rowHeight = 0.0;
    for (PlotLegendEntry& entry : entries) {
        // A text is never wider than what a full row leaves beside its sample, so an overlong text
        // wraps inside its box instead of running past the area.
        const double textWidth = std::min(metrics.horizontalAdvance(entry.Text.Text) + 2.0,
                                          std::max(1.0, area.width() - sample - gap));
        const double width = sample + gap + textWidth;
        // A new row starts only when the entry would overrun the right edge and is not already
        // first in its row, so even an entry wider than the area gets a place.
        if (x > area.left() && x + width > area.right() + 1e-6) {
            x = area.left();
            y += rowHeight + gap * 0.4;
            rowHeight = 0.0;
        }
        // Measured at the wrapping width, so a wrapped text makes its row taller; a row is as tall
        // as its tallest entry.
        const double height =
            std::max(line, metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), TextFlags, entry.Text.Text).height());
        entry.SymbolBox = QRectF(x, y, sample, line);
        entry.Text.Box = QRectF(x + sample + gap, y, textWidth, height);
        rowHeight = std::max(rowHeight, height);
        x += width + gap * 2.0;
    }
    return y + rowHeight;
}

double WidestText(const QFontMetricsF& metrics, const std::vector<QString>& texts)
{
    double widest = 0.0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// Asks Qt for the rectangle the text needs when drawn in the box with its flags; wrapped or
// overflowing text grows past the box. The half-pixel margin absorbs rounding in the measurement.
bool FitsBox(const QFontMetricsF& metrics, const TextBox& box)
{
    const QRectF needed = metrics.boundingRect(box.Box, box.Flags, box.Text);
    return box.Box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(needed);
}

// The frequency labels that fit under the axis without touching: the
// decades always, 2 and 5 where there is room.
void AddFrequencyLabels(ElectricsPlotLayout& layout, const QFontMetricsF& metrics, double top,
                        const NumberLocale& locale)
{
    const double gap = metrics.height() * 0.5;
    std::vector<TextBox> labels;
    // The first pass labels 1, 2 and 5 of each decade. If any two labels come closer than half a
    // line, the second pass keeps only the decades, and its labels are taken whether or not they
    // are clear.
    for (const bool minorToo : {true, false}) {
        labels.clear();
        double lastRight = -1e300;
        bool clear = true;
        for (const double frequency : layout.FrequencyTicks) {
            if (!Labelled(frequency) || (!minorToo && !Decade(frequency))) continue;
            const QString text = Text(FixedText(frequency, 0, locale));
            const double width = metrics.horizontalAdvance(text) + 2.0;
            const double x = FrequencyX(layout.VoltageFrame, frequency);
            const QRectF box(x - width / 2.0, top, width, metrics.height());
            // Ticks are visited in rising frequency, so comparing with the previous label's right
            // edge is enough to find an overlap.
            if (box.left() < lastRight + gap) clear = false;
            lastRight = box.right();
            labels.push_back({box, text, CentreFlags});
        }
        if (clear) break;
    }
    layout.Texts.insert(layout.Texts.end(), labels.begin(), labels.end());
}

} // namespace

// Only loops with a verdict get a curve. Each curve keeps its loop index, so colours and legend
// numbers follow the loop rather than the curve's position.
std::vector<PlotCurve> ElectricsCurves(const CalcSettings& settings, const ElectricsFigures& figures, int count)
{
    std::vector<PlotCurve> curves;
    if (!figures.HasField) return curves;
    // The second loop counts only when the settings ask for two loops and the figures hold more
    // than one.
    const int loops = settings.TwoLoops && figures.LoopCount > 1 ? 2 : 1;
    for (int loop = 0; loop < loops; ++loop)
        if (figures.Loops[static_cast<std::size_t>(loop)].Verdict)
            curves.push_back({loop, ResponseCurve(settings, figures, loop, count)});
    return curves;
}

QColor LoopCurveColour(int loop)
{
    // Dark enough to read as text colours and apart in a grey print.
    return loop == 0 ? QColor(25, 70, 170) : QColor(200, 90, 0);
}

// The legend texts are worded before the curves are moved in, one pair per curve. Each pair is
// numbered from the curve's own loop, so a lone second loop still reads as loop 2.
ElectricsPlotContent BuildElectricsPlot(std::vector<PlotCurve> curves, const ElectricsTexts& texts,
                                        const NumberLocale& locale)
{
    ElectricsPlotContent content;
    content.AxisFrequency = Text(texts.AxisFrequency);
    content.AxisResponse = Text(texts.AxisResponse);
    content.AxisVoltage = Text(texts.AxisVoltage);
    content.LegendBand = Text(texts.LegendBand);
    for (const PlotCurve& curve : curves) {
        const FormatArg number = std::int32_t{curve.Loop + 1};
        content.LegendLoop.push_back(Text(FormatPattern(texts.LoopColumn, {&number, 1}, locale)));
        content.LegendLimit.push_back(Text(FormatPattern(texts.LegendLimit, {&number, 1}, locale)));
    }
    content.Curves = std::move(curves);
    content.Note = Text(texts.NoField);
    content.Locale = locale;
    return content;
}

ElectricsPlotLayout LayOutElectricsPlot(const QRectF& area, const ElectricsPlotContent& content, const QFont& font)
{
    ElectricsPlotLayout layout;
    const QFontMetricsF metrics(font);
    const double line = metrics.height(), gap = line * 0.5;
    // The inner area keeps a quarter line clear on every side.
    const QRectF inner = area.adjusted(gap * 0.5, gap * 0.5, -gap * 0.5, -gap * 0.5);
    // With no curves the layout holds only the note, centred and wrapped, and painting draws just
    // that.
    if (content.Curves.empty()) {
        const TextBox note{inner, content.Note, Qt::AlignCenter | Qt::TextWordWrap};
        layout.NoteBox = note;
        layout.Fits = FitsBox(metrics, note);
        return layout;
    }
    layout.Legend = LegendEntries(content);
    const double legendBottom = FlowLegend(layout.Legend, inner, metrics);

    // Top to bottom: the legend, each panel's title and frame, the
    // frequencies and the frequency axis's title. A tick's label stands
    // half a line above and below its tick: the frames keep that clear.
    const double clear = line * 0.65;
    const double panelsHeight = inner.bottom() - legendBottom - gap - 4.0 * line - 4.0 * clear;
    const double responseHeight = panelsHeight * 0.55, voltageHeight = panelsHeight - responseHeight;
    // Too small for panels of a few lines: nothing rather than a jumble.
    if (responseHeight < line * 2.0 || inner.width() < line * 12.0) return {};
    // Ticks stand at least 1.4 lines apart. In that example the upper panel allows 6 steps and the
    // lower one 4.
    const auto mostSteps = [&](double height) { return std::max(1, static_cast<int>(height / (line * 1.4))); };
    const Range response = ResponseRange(content.Curves, mostSteps(responseHeight));
    const Range voltage = VoltageRange(content.Curves, mostSteps(voltageHeight));
    layout.ResponseLowDb = response.Low;
    layout.ResponseHighDb = response.High;
    layout.ResponseStepDb = response.Step;
    layout.VoltageHighV = voltage.High;
    layout.VoltageStepV = voltage.Step;

    std::vector<QString> responseLabels, voltageLabels;
    for (const double value : TickValues(response)) responseLabels.push_back(DecibelTick(value, content.Locale));
    for (const double value : TickValues(voltage))
        voltageLabels.push_back(VoltageTick(value, voltage.Step, content.Locale));
    // Both panels use the widest tick label of either, so their frames share one left edge and the
    // curves line up by frequency.
    const double labelWidth = std::max(WidestText(metrics, responseLabels), WidestText(metrics, voltageLabels)) + 2.0;
    // The top frequency's label is centred on the right edge, so half its width is kept free to
    // the right.
    const double lastLabelHalf = (metrics.horizontalAdvance(Text(FixedText(PlotHighHz, 0, content.Locale))) + 2.0)
                               / 2.0;
    const double left = inner.left() + labelWidth + gap * 0.5;
    const double right = inner.right() - lastLabelHalf;

    double y = legendBottom + gap;
    layout.Texts.push_back({QRectF(inner.left(), y, inner.width(), line), content.AxisResponse, TextFlags});
    y += line + clear;
    layout.ResponseFrame = QRectF(left, y, right - left, responseHeight);
    y = layout.ResponseFrame.bottom() + clear;
    layout.Texts.push_back({QRectF(inner.left(), y, inner.width(), line), content.AxisVoltage, TextFlags});
    y += line + clear;
    layout.VoltageFrame = QRectF(left, y, right - left, voltageHeight);
    y = layout.VoltageFrame.bottom() + clear;

    // Each tick label is a line-high box centred on its tick's height and right-aligned against
    // the frame. The labels were built from the same TickValues call, so the indices match.
    const auto addTicks = [&](const QRectF& frame, const Range& range, const std::vector<QString>& labels) {
        const std::vector<double> values = TickValues(range);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double at = ValueY(frame, values[i], range.Low, range.High);
            layout.Texts.push_back({QRectF(inner.left(), at - line / 2.0, labelWidth, line), labels[i], RightFlags});
        }
    };
    addTicks(layout.ResponseFrame, response, responseLabels);
    addTicks(layout.VoltageFrame, voltage, voltageLabels);
    layout.FrequencyTicks = FrequencyTicks();
    // The labels are placed against the voltage frame, whose x mapping is the response frame's
    // too, since both share the same left and right edges.
    AddFrequencyLabels(layout, metrics, y, content.Locale);
    y += line;
    layout.Texts.push_back({QRectF(layout.VoltageFrame.left(), y, layout.VoltageFrame.width(), line),
                            content.AxisFrequency, CentreFlags});

    // Fits asks more than the early return does: each panel must be at least three lines tall and
    // the frames eight lines wide. Every text and legend text must also fit inside its box.
    layout.Fits = responseHeight >= line * 3.0 && voltageHeight >= line * 3.0 && right - left >= line * 8.0;
    for (const TextBox& text : layout.Texts) layout.Fits = layout.Fits && FitsBox(metrics, text);
    for (const PlotLegendEntry& entry : layout.Legend) layout.Fits = layout.Fits && FitsBox(metrics, entry.Text);
    return layout;
}

namespace {

// value selects which field of each point is drawn, so one routine draws the response, the voltage
// needed and the voltage limit.
void DrawPolyline(QPainter& painter, const QRectF& frame, const std::vector<ResponsePoint>& points,
                  double ResponsePoint::*value, double low, double high)
{
    QPainterPath path;
    bool started = false;
    for (const ResponsePoint& point : points) {
        const double shown = point.*value;
        // A point that cannot be shown breaks the line, and the next good point starts a new
        // subpath rather than bridging the gap. The negated test also rejects a NaN frequency.
        if (!std::isfinite(shown) || !(point.FrequencyHz > 0.0)) {
            started = false;
            continue;
        }
        // Far outside the frame a point is drawn at its edge's distance: the
        // clip cuts it, and the painter never meets a huge coordinate.
        const double clamped = std::clamp(shown, low - (high - low), high + (high - low));
        const QPointF at(FrequencyX(frame, point.FrequencyHz), ValueY(frame, clamped, low, high));
        if (started) path.lineTo(at);
        else path.moveTo(at);
        started = true;
    }
    painter.drawPath(path);
}

void PaintFrame(QPainter& painter, const QRectF& frame, const std::vector<double>& frequencies,
                const std::vector<double>& values, double low, double high, double lineWidth)
{
    // Grid lines run only at the labelled frequencies and at every value tick. They are drawn
    // before the outline, so the frame covers their ends.
    painter.setPen(QPen(GridColour, lineWidth * 0.6));
    for (const double frequency : frequencies) {
        if (!Labelled(frequency)) continue;
        const double x = FrequencyX(frame, frequency);
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
    }
    for (const double value : values) {
        const double y = ValueY(frame, value, low, high);
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }
    painter.setPen(QPen(Ink, lineWidth * 0.6));
    const double tick = lineWidth * 3.0;
    // Every frequency gets a tick mark up from the bottom edge, and the labelled ones are 1.6
    // times longer.
    for (const double frequency : frequencies) {
        const double x = FrequencyX(frame, frequency);
        const double length = Labelled(frequency) ? tick * 1.6 : tick;
        painter.drawLine(QPointF(x, frame.bottom()), QPointF(x, frame.bottom() - length));
    }
    // Clearing the brush keeps drawRect to an outline over the grid.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
}

QPen CurvePen(PlotLegendEntry::Kind kind, int loop, double lineWidth)
{
    // A loop's limit line is thinner and dashed, and its own line solid, both in the loop's
    // colour. The flat cap ends each line exactly at its end points, so legend samples fill their
    // box width.
    QPen pen(LoopCurveColour(loop), lineWidth * (kind == PlotLegendEntry::Kind::Limit ? 1.2 : 1.6));
    pen.setStyle(kind == PlotLegendEntry::Kind::Limit ? Qt::DashLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void PaintLegendSymbol(QPainter& painter, const PlotLegendEntry& entry, double lineWidth)
{
    const QRectF& box = entry.SymbolBox;
    if (entry.Symbol == PlotLegendEntry::Kind::Band) {
        // The band's sample is a strip over the middle 60% of the symbol box.
        painter.fillRect(box.adjusted(0, box.height() * 0.2, 0, -box.height() * 0.2), BandColour);
        return;
    }
    painter.setPen(CurvePen(entry.Symbol, entry.Loop, lineWidth));
    painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
}

} // namespace

void PaintElectricsPlot(QPainter& painter, const QRectF& area, const ElectricsPlotContent& content, const QFont& font)
{
    // The layout is recomputed on every paint from the same area and font, so it matches what
    // LayOutElectricsPlot reports to callers.
    const ElectricsPlotLayout layout = LayOutElectricsPlot(area, content, font);
    const double lineWidth = LineWidth(font);
    // Each return below restores this save, so the painter's pen, font and hints are left as they
    // came.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, Qt::white);
    painter.setFont(font);
    if (layout.NoteBox) {
        painter.setPen(Ink);
        painter.drawText(layout.NoteBox->Box, layout.NoteBox->Flags, layout.NoteBox->Text);
        painter.restore();
        return;
    }
    const QRectF& response = layout.ResponseFrame;
    const QRectF& voltage = layout.VoltageFrame;
    // The empty layout of a too-small area has no frames, so only the white fill is left.
    if (response.isEmpty() || voltage.isEmpty()) {
        painter.restore();
        return;
    }
    // The band the verdict judges: within 3 dB of 1 kHz up to 5 kHz.
    const double bandTop = ValueY(response, std::min(ToleranceDb, layout.ResponseHighDb), layout.ResponseLowDb,
                                  layout.ResponseHighDb);
    const double bandBottom = ValueY(response, std::max(-ToleranceDb, layout.ResponseLowDb), layout.ResponseLowDb,
                                     layout.ResponseHighDb);
    painter.fillRect(QRectF(QPointF(response.left(), bandTop),
                            QPointF(FrequencyX(response, ResponseHighHz), bandBottom)),
                     BandColour);
    // The band is filled before the grids and frames, so these draw over it.
    PaintFrame(painter, response, layout.FrequencyTicks,
               TickValues({layout.ResponseLowDb, layout.ResponseHighDb, layout.ResponseStepDb}), layout.ResponseLowDb,
               layout.ResponseHighDb, lineWidth);
    PaintFrame(painter, voltage, layout.FrequencyTicks, TickValues({0.0, layout.VoltageHighV, layout.VoltageStepV}),
               0.0, layout.VoltageHighV, lineWidth);

    painter.setBrush(Qt::NoBrush);
    // Each curve saves the painter so that its clip rectangles are dropped afterwards. The clip
    // cuts whatever the polyline placed outside the frame.
    for (const PlotCurve& curve : content.Curves) {
        painter.save();
        painter.setClipRect(response);
        painter.setPen(CurvePen(PlotLegendEntry::Kind::Loop, curve.Loop, lineWidth));
        DrawPolyline(painter, response, curve.Points, &ResponsePoint::ResponseDb, layout.ResponseLowDb,
                     layout.ResponseHighDb);
        painter.setClipRect(voltage);
        painter.setPen(CurvePen(PlotLegendEntry::Kind::Limit, curve.Loop, lineWidth));
        // The dashed limit is drawn before the solid need, so where they meet the need stays on
        // top.
        DrawPolyline(painter, voltage, curve.Points, &ResponsePoint::VoltageLimitV, 0.0, layout.VoltageHighV);
        painter.setPen(CurvePen(PlotLegendEntry::Kind::Loop, curve.Loop, lineWidth));
        DrawPolyline(painter, voltage, curve.Points, &ResponsePoint::VoltageNeededV, 0.0, layout.VoltageHighV);
        painter.restore();
    }

    // Legend symbols come first and all text last, so labels sit above the curves and grid.
    for (const PlotLegendEntry& entry : layout.Legend) PaintLegendSymbol(painter, entry, lineWidth);
    painter.setPen(Ink);
    for (const PlotLegendEntry& entry : layout.Legend)
        painter.drawText(entry.Text.Box, entry.Text.Flags, entry.Text.Text);
    for (const TextBox& text : layout.Texts) painter.drawText(text.Box, text.Flags, text.Text);
    painter.restore();
}

} // namespace ferrano
