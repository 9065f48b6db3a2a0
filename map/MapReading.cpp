#include "map/MapReading.h"

#include "core/FloatError.h"
#include "lang/Pattern.h"
#include "lang/TextConversion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ferrano {

namespace {

const QColor Ink(20, 20, 20);
// A light ground under texts and the scale bar: it keeps them readable on
// every colour of the field and still shows what lies under them.
const QColor Ground(255, 255, 255, 215);
// The ruler is the user's own mark, not part of the design: drawn in a
// colour that no loop, line or label of the map has.
const QColor RulerColour(160, 0, 120);

// A bar of a fifth of the map's width reads at a glance and leaves the map free.
constexpr double ScaleBarShare = 0.2;

// However far out the view is zoomed, no more lines than this are drawn
// in either direction: a guard, the spacing keeps far fewer.
constexpr double MostGridLines = 10000.0;

double PowerOfTen(double exponent)
{
    // Dividing by a power of ten that is exact keeps 0.2 and 0.05 as near
    // as a double can hold them, so that their labels read so.
    return exponent >= 0.0 ? std::pow(10.0, exponent) : 1.0 / std::pow(10.0, -exponent);
}

double LineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

} // namespace

// ---- Scale bar ----------------------------------------------------------------

std::optional<double> RoundScaleLength(double metres)
{
    if (!std::isfinite(metres) || !(metres > 0.0)) return std::nullopt;
    const double exponent = std::floor(std::log10(metres));
    std::optional<double> best;
    double bestRatio = 0.0;
    for (const double mantissa : {1.0, 2.0, 5.0, 10.0}) {
        const double length = exponent >= 0.0 ? mantissa * PowerOfTen(exponent) : mantissa / PowerOfTen(-exponent);
        if (!std::isfinite(length) || !(length > 0.0)) continue;
        const double ratio = std::fabs(std::log(length / metres));
        if (!best || ratio < bestRatio) {
            best = length;
            bestRatio = ratio;
        }
    }
    return best;
}

std::optional<ScaleBarLayout> LayOutScaleBar(const MapView& view, const QFont& font, const QString& unit,
                                             const NumberLocale& locale)
{
    if (!view.IsUsable()) return std::nullopt;
    const QRectF& pixels = view.Pixels();
    const std::optional<double> metres = RoundScaleLength(pixels.width() * ScaleBarShare / view.PixelsPerMetre());
    if (!metres) return std::nullopt;
    const QFontMetricsF metrics(font);
    const double line = metrics.height();
    const double padding = line * 0.3, margin = line * 0.5;
    QString text = FromUtf8(FloatToText(*metres, locale));
    // A no-break space, as in every text of the languages: the length never
    // wraps apart from its unit.
    if (!unit.isEmpty()) text += QChar::Nbsp + unit;

    ScaleBarLayout layout;
    layout.Metres = *metres;
    const double barWidth = *metres * view.PixelsPerMetre();
    const double barHeight = line * 0.4;
    const double left = pixels.left() + margin + padding;
    layout.Bar = QRectF(left, pixels.bottom() - margin - padding - barHeight, barWidth, barHeight);
    // Centred over the bar; a label longer than the bar starts where it does.
    const double labelWidth = std::max(barWidth, metrics.horizontalAdvance(text) + 2.0);
    layout.Label = {QRectF(left, layout.Bar.top() - line * 0.15 - line, labelWidth, line), text,
                    Qt::AlignHCenter | Qt::AlignBottom};
    layout.Panel = layout.Label.Box.united(layout.Bar).adjusted(-padding, -padding, padding, padding);
    if (!pixels.contains(layout.Panel)) return std::nullopt;
    return layout;
}

void PaintScaleBar(QPainter& painter, const ScaleBarLayout& layout, const QFont& font)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ground);
    painter.drawRect(layout.Panel);
    // Half dark, half light: both ends of the bar stand out on the ground.
    QRectF firstHalf = layout.Bar;
    firstHalf.setWidth(layout.Bar.width() / 2.0);
    painter.fillRect(layout.Bar, Qt::white);
    painter.fillRect(firstHalf, Ink);
    painter.setPen(QPen(Ink, std::max(1.0, LineHeight(font) / 14.0)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(layout.Bar);
    painter.setFont(font);
    painter.drawText(layout.Label.Box, layout.Label.Flags, layout.Label.Text);
    painter.restore();
}

// ---- Grid lines -----------------------------------------------------------------

GridSpacing ChooseGridSpacing(double pixelsPerMetre, double minimumGap)
{
    if (!std::isfinite(pixelsPerMetre) || !(pixelsPerMetre > 0.0) || !std::isfinite(minimumGap) || !(minimumGap > 0.0))
        return {};
    if (pixelsPerMetre >= minimumGap) return {1.0, 5};
    // Zoomed out, the 5 m lines are many and close: light ones keep the
    // map readable.
    if (pixelsPerMetre * 5.0 >= minimumGap) return {5.0, 0};
    return {};
}

double GridGap(const QFont& font)
{
    return std::max(6.0, LineHeight(font) * 0.5);
}

void PaintGridLines(QPainter& painter, const MapView& view, const QFont& font)
{
    if (!view.IsUsable()) return;
    const GridSpacing spacing = ChooseGridSpacing(view.PixelsPerMetre(), GridGap(font));
    if (!(spacing.Step > 0.0)) return;
    const WorldRect visible = view.Visible();
    const QRectF& pixels = view.Pixels();
    std::vector<QLineF> light, strong;
    // The lines at whole multiples of the step between low and high, each
    // made by lineAt from its world co-ordinate.
    const auto addLines = [&](double low, double high, const auto& lineAt) {
        const double first = std::ceil(std::min(low, high) / spacing.Step);
        const double last = std::floor(std::max(low, high) / spacing.Step);
        if (!(last >= first)) return;
        const int count = static_cast<int>(std::min(last - first + 1.0, MostGridLines));
        for (int i = 0; i < count; ++i) {
            const double multiple = first + i;
            const bool isStrong = spacing.StrongEvery > 0
                               && std::fmod(multiple, static_cast<double>(spacing.StrongEvery)) == 0.0;
            (isStrong ? strong : light).push_back(lineAt(multiple * spacing.Step));
        }
    };
    addLines(visible.Left, visible.Right, [&](double x) {
        const double pixel = view.ToPixel({x, 0.0}).x();
        return QLineF(pixel, pixels.top(), pixel, pixels.bottom());
    });
    addLines(visible.Bottom, visible.Top, [&](double y) {
        const double pixel = view.ToPixel({0.0, y}).y();
        return QLineF(pixels.left(), pixel, pixels.right(), pixel);
    });
    painter.save();
    // Sharp lines on a screen; dark and translucent, they show on light
    // and dark colours of the field and let it show through.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double width = std::max(1.0, LineHeight(font) / 18.0);
    painter.setPen(QPen(QColor(0, 0, 0, 45), width));
    painter.drawLines(light.data(), static_cast<int>(light.size()));
    painter.setPen(QPen(QColor(0, 0, 0, 110), width * 1.5));
    painter.drawLines(strong.data(), static_cast<int>(strong.size()));
    painter.restore();
}

// ---- Ruler ------------------------------------------------------------------------

double RulerMetres(const Ruler& ruler)
{
    return std::hypot(ruler.To.X - ruler.From.X, ruler.To.Y - ruler.From.Y);
}

namespace {

// To the nearest centimetre, halves away from zero: a ruler from -1.2 m
// reads -1.2 m, as one from 1.2 m reads 1.2 m.
double Centimetres(double metres)
{
    if (!std::isfinite(metres) || std::fabs(metres) > 1e15) throw FloatError(FloatFault::Overflow);
    return std::round(metres * 100.0) / 100.0;
}

// The part of line inside box (Liang and Barsky's clipping); none where
// the line passes outside it.
std::optional<QLineF> ClippedTo(const QLineF& line, const QRectF& box)
{
    double enter = 0.0, leave = 1.0;
    const std::array<std::pair<double, double>, 4> edges{{
        {-line.dx(), line.p1().x() - box.left()},
        {line.dx(), box.right() - line.p1().x()},
        {-line.dy(), line.p1().y() - box.top()},
        {line.dy(), box.bottom() - line.p1().y()},
    }};
    for (const auto& [towards, room] : edges) {
        if (towards == 0.0) {
            if (room < 0.0) return std::nullopt;
            continue;
        }
        const double at = room / towards;
        if (towards < 0.0) enter = std::max(enter, at);
        else leave = std::min(leave, at);
    }
    if (enter > leave) return std::nullopt;
    return QLineF(line.pointAt(enter), line.pointAt(leave));
}

} // namespace

std::string RulerLabel(const Ruler& ruler, const MapReadingTexts& texts, const NumberLocale& locale)
{
    const FormatArg length = Centimetres(RulerMetres(ruler));
    return FormatPattern(texts.RulerLabel, {&length, 1}, locale);
}

std::string RulerStatus(const Ruler& ruler, const MapReadingTexts& texts, const NumberLocale& locale)
{
    const std::array<FormatArg, 5> values{Centimetres(RulerMetres(ruler)), Centimetres(ruler.From.X),
                                          Centimetres(ruler.From.Y), Centimetres(ruler.To.X), Centimetres(ruler.To.Y)};
    return FormatPattern(texts.RulerStatus, values, locale);
}

RulerLayout LayOutRuler(const MapView& view, const Ruler& ruler, const QString& label, const QFont& font)
{
    RulerLayout layout;
    layout.Line = QLineF(view.ToPixel(ruler.From), view.ToPixel(ruler.To));
    // The label goes with the part of the ruler in view, and with none
    // where none is.
    const QRectF& pixels = view.Pixels();
    const std::optional<QLineF> shown = ClippedTo(layout.Line, pixels);
    if (!shown) return layout;
    const QFontMetricsF metrics(font);
    const double line = metrics.height();
    const QSizeF size(metrics.horizontalAdvance(label) + line * 0.6, line * 1.2);
    // Beside the middle of the line, as far out as the box reaches towards
    // the line, so that it does not cover the line: above it, or below
    // where the edge of the map pushes it onto the line above.
    QPointF normal(0.0, -1.0);
    if (shown->length() > 0.0) {
        normal = QPointF(-shown->dy(), shown->dx()) / shown->length();
        if (normal.y() > 0.0) normal = -normal;
    }
    const double reach = (std::fabs(normal.x()) * size.width() + std::fabs(normal.y()) * size.height()) / 2.0
                       + line * 0.3;
    const auto placed = [&](double side) {
        QRectF box(QPointF(), size);
        box.moveCenter(shown->center() + normal * (reach * side));
        box.moveLeft(std::clamp(box.left(), pixels.left(), std::max(pixels.left(), pixels.right() - box.width())));
        box.moveTop(std::clamp(box.top(), pixels.top(), std::max(pixels.top(), pixels.bottom() - box.height())));
        return box;
    };
    QRectF box = placed(1.0);
    if (SegmentMeetsBox(layout.Line, box)) {
        const QRectF below = placed(-1.0);
        if (!SegmentMeetsBox(layout.Line, below)) box = below;
    }
    layout.Label = {box, label, Qt::AlignCenter};
    return layout;
}

void PaintRuler(QPainter& painter, const RulerLayout& layout, const QFont& font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double line = LineHeight(font);
    const double width = std::max(1.5, line / 8.0);
    QPainterPath path;
    path.moveTo(layout.Line.p1());
    path.lineTo(layout.Line.p2());
    // A short cross-bar at each end marks where the measure starts and stops.
    if (layout.Line.length() > 0.0) {
        const QPointF across = QPointF(-layout.Line.dy(), layout.Line.dx()) / layout.Line.length() * (line * 0.35);
        for (const QPointF& end : {layout.Line.p1(), layout.Line.p2()}) {
            path.moveTo(end - across);
            path.lineTo(end + across);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, width * 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(RulerColour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    if (layout.Label.Box.isEmpty()) {
        painter.restore();
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ground);
    painter.drawRect(layout.Label.Box);
    painter.setFont(font);
    painter.setPen(RulerColour);
    painter.drawText(layout.Label.Box, layout.Label.Flags, layout.Label.Text);
    painter.restore();
}

} // namespace ferrano
