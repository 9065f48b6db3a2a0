#include "map/MapPicture.h"

#include "lang/TextConversion.h"
#include "map/MapReading.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace ferrano {

namespace {

// A band line is labelled once it runs through this many pixels' worth of
// points, whatever the raster's resolution.
constexpr double LabelledLinePixels = 24.0;

const QColor Ink(20, 20, 20);

// Lines stay readable on every colour of the scale: a light halo under a
// dark line. The halo is opaque: a translucent pen is stroked through a
// mask of its own, which takes several times as long on a long line.
// Bevelled joins look the same as round ones on lines this thin and
// spare the stroker an arc at every point.
constexpr double HaloFactor = 2.6;

void DrawHaloed(QPainter& painter, const QPainterPath& path, Qt::PenStyle style, double width)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255), width * HaloFactor, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    painter.drawPath(path);
    painter.setPen(QPen(Ink, width, style, Qt::FlatCap, Qt::BevelJoin));
    painter.drawPath(path);
}

double LineWidth(const QFont& font)
{
    return std::max(1.0, QFontMetricsF(font).height() / 9.0);
}

double WireWidth(const QFont& font)
{
    return LineWidth(font) * 1.6;
}

// The height a text takes wrapped to width.
double WrappedHeight(const QFontMetricsF& metrics, double width, const QString& text)
{
    return metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::AlignLeft | Qt::TextWordWrap, text)
        .height();
}

// The widest word of text: a column narrower than it would cut the word.
double WidestWord(const QFontMetricsF& metrics, const QString& text)
{
    double widest = 0.0;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

WorldPoint RasterToWorld(const MapRaster& raster, RasterPoint point)
{
    const double dx = (raster.Right - raster.Left) / std::max(1, raster.Columns - 1);
    const double dy = (raster.Top - raster.Bottom) / std::max(1, raster.Rows - 1);
    return {raster.Left + point.Column * dx, raster.Bottom + point.Row * dy};
}

// The pixel rectangle the raster's points cover, each point its own cell.
QRectF RasterCells(const MapView& view, const MapRaster& raster)
{
    const double halfX = (raster.Right - raster.Left) / std::max(1, raster.Columns - 1) / 2.0;
    const double halfY = (raster.Top - raster.Bottom) / std::max(1, raster.Rows - 1) / 2.0;
    return QRectF(view.ToPixel({raster.Left - halfX, raster.Top + halfY}),
                  view.ToPixel({raster.Right + halfX, raster.Bottom - halfY}));
}

// How far a drawn band line may stray from the traced one, in pixels:
// less than a line's width, so no one sees it.
constexpr double ContourTolerancePixels = 0.35;

double PixelsPerPoint(const MapView& view, const MapField& field)
{
    const QRectF cells = RasterCells(view, field.Raster);
    return std::max(cells.width() / field.Values.Columns, cells.height() / field.Values.Rows);
}

// Each band line's dashes, as its legend entry shows them.
Qt::PenStyle BandLineStyle(LegendSymbol symbol)
{
    switch (symbol) {
    case LegendSymbol::LowerBand: return Qt::DashLine;
    case LegendSymbol::UpperBand: return Qt::DashDotLine;
    default: return Qt::SolidLine;
    }
}

void PaintContours(QPainter& painter, const MapView& view, const MapField& field, const MapScene& scene)
{
    const double tolerance = ContourTolerancePixels / std::max(PixelsPerPoint(view, field), 1e-9);
    for (std::size_t index = 0; index < field.Contours.size(); ++index) {
        const LevelLines& level = field.Contours[index];
        const Qt::PenStyle style = BandLineStyle(BandLineSymbol(index));
        for (const ContourLine& line : level.Lines) {
            const std::vector<RasterPoint> points = Simplified(line.Points, tolerance);
            QPainterPath path;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const QPointF pixel = view.ToPixel(RasterToWorld(field.Raster, points[i]));
                if (i == 0) path.moveTo(pixel);
                else path.lineTo(pixel);
            }
            if (line.Closed) path.closeSubpath();
            DrawHaloed(painter, path, style, LineWidth(scene.Font) * 0.8);
        }
    }
}

// The angular points of a loop that get a number: the closing point only
// where it is a point of its own.
int NumberedPoints(const LoopSettings& loop)
{
    const int count = OutlinePointCount(loop);
    if (count < 2) return 0;
    const bool closed = loop.AngularPoints.front() == loop.AngularPoints[static_cast<std::size_t>(count - 1)];
    return closed ? count - 1 : count;
}

// Loop 1's points are round, loop 2's square: with the inverted numbers
// this tells the loops apart where they share a corner.
void PaintPointMarker(QPainter& painter, QPointF pixel, bool secondLoop, const QFont& font)
{
    const double radius = QFontMetricsF(font).height() * 0.18;
    painter.setPen(QPen(Ink, LineWidth(font)));
    painter.setBrush(secondLoop ? Ink : QColor(Qt::white));
    if (secondLoop) painter.drawRect(QRectF(pixel.x() - radius, pixel.y() - radius, 2 * radius, 2 * radius));
    else painter.drawEllipse(pixel, radius, radius);
}

void PaintLoop(QPainter& painter, const MapView& view, const LoopSettings& loop, bool secondLoop, const QFont& font)
{
    const int count = OutlinePointCount(loop);
    if (count < 2) return;
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        const AngularPoint& point = loop.AngularPoints[static_cast<std::size_t>(i)];
        const QPointF pixel = view.ToPixel({point.X, point.Y});
        if (i == 0) path.moveTo(pixel);
        else path.lineTo(pixel);
    }
    DrawHaloed(painter, path, secondLoop ? Qt::DashLine : Qt::SolidLine, WireWidth(font));
    for (int i = 0; i < NumberedPoints(loop); ++i) {
        const AngularPoint& point = loop.AngularPoints[static_cast<std::size_t>(i)];
        PaintPointMarker(painter, view.ToPixel({point.X, point.Y}), secondLoop, font);
    }
}

void PaintLabel(QPainter& painter, const MapLabel& label)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(label.Inverted ? Ink : QColor(255, 255, 255, 220));
    painter.drawRect(label.Label.Box);
    painter.setPen(label.Inverted ? QColor(Qt::white) : Ink);
    painter.drawText(label.Label.Box, label.Label.Flags, label.Label.Text);
}

void PaintListeningArea(QPainter& painter, const MapView& view, const CalcSettings& settings, const QFont& font)
{
    QPainterPath path;
    path.addRect(QRectF(view.ToPixel({settings.StartX, settings.StartY}),
                        view.ToPixel({settings.FinalX, settings.FinalY}))
                     .normalized());
    DrawHaloed(painter, path, Qt::DotLine, LineWidth(font) * 1.2);
}

void PaintMeasurePoint(QPainter& painter, QPointF pixel, const QFont& font)
{
    const double size = QFontMetricsF(font).height() * 0.45;
    QPainterPath cross;
    cross.moveTo(pixel - QPointF(size, size));
    cross.lineTo(pixel + QPointF(size, size));
    cross.moveTo(pixel + QPointF(-size, size));
    cross.lineTo(pixel + QPointF(size, -size));
    DrawHaloed(painter, cross, Qt::SolidLine, LineWidth(font) * 1.4);
}

QBrush HatchBrush()
{
    QBrush brush(QColor(UndefinedHatch), Qt::BDiagPattern);
    return brush;
}

void PaintUndefinedHatching(QPainter& painter, const MapView& view, const MapField& field)
{
    // Hatching over every undefined cell; they are few (points on a wire).
    QPainterPath undefined;
    const QRectF cells = RasterCells(view, field.Raster);
    const double width = cells.width() / field.Values.Columns, height = cells.height() / field.Values.Rows;
    for (int row = 0; row < field.Values.Rows; ++row)
        for (int column = 0; column < field.Values.Columns; ++column)
            if (!std::isfinite(field.Values.At(column, row)))
                undefined.addRect(cells.left() + column * width, cells.top() + (field.Values.Rows - 1 - row) * height,
                                  width, height);
    if (undefined.isEmpty()) return;
    painter.fillPath(undefined, HatchBrush());
}

// The field's colours with its undefined cells hatched.
void PaintFieldLayer(QPainter& painter, const MapView& view, const MapField& field)
{
    painter.fillRect(view.Pixels(), QColor(UndefinedColour));
    // A raster coarser than the pixels is blended between its points.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(RasterCells(view, field.Raster), field.Colours);
    PaintUndefinedHatching(painter, view, field);
}

// The field and the plan are composed in a picture of at most this many
// pixels a side (a PDF or a printer cannot blend them itself).
constexpr double LargestComposedSide = 3000.0;

// Below this luminance (0 to 1) a field colour is dark enough that the
// plan's dark lines would vanish in it; from DarkFieldBlend above it they
// darken the colour as on paper, and between the two the one gives way to
// the other, so that no edge shows where the field changes.
constexpr double DarkField = 0.25;
constexpr double DarkFieldBlend = 0.15;
// What the plan's ink turns to over a dark field: a light grey, bright
// against the darkest colours yet not mistaken for the paper's white.
constexpr double LightInk = 225.0;

double Luminance(QRgb colour)
{
    return (0.299 * qRed(colour) + 0.587 * qGreen(colour) + 0.114 * qBlue(colour)) / 255.0;
}

// One pixel of the field with the plan's pixel over it: multiplied in,
// as the paper's white leaves the colour as it is, where the field is
// light; lightened towards LightInk by the plan's ink where it is dark.
QRgb PlanOverField(QRgb field, QRgb plan)
{
    const double ink = 1.0 - Luminance(plan);
    const double light = std::clamp((DarkField + DarkFieldBlend - Luminance(field)) / DarkFieldBlend, 0.0, 1.0);
    const auto channel = [&](int f, int p) {
        const double multiplied = f * p / 255.0;
        const double lightened = f + ink * (LightInk - f);
        return static_cast<int>(std::lround(std::clamp((1.0 - light) * multiplied + light * lightened, 0.0, 255.0)));
    };
    return qRgb(channel(qRed(field), qRed(plan)), channel(qGreen(field), qGreen(plan)),
                channel(qBlue(field), qBlue(plan)));
}

// The plan over the coloured field at the plan's opacity, legible on every
// colour (see PlanOverField); the band lines, the loops and the labels are
// drawn over both.
void PaintFieldAndPlan(QPainter& painter, const MapView& view, const MapField& field, const MapScene& scene)
{
    const FloorPlan& plan = scene.Settings.Plan;
    if (!scene.Plan || !plan.IsShown()) {
        PaintFieldLayer(painter, view, field);
        return;
    }
    // Whole pixels, so that a raster device gets the colours one to one;
    // the map's clip keeps the edges to the map.
    const QRectF area(view.Pixels().toAlignedRect());
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double factor = std::min(ratio, LargestComposedSide / std::max(area.width(), area.height()));
    const QSize size(static_cast<int>(std::ceil(area.width() * factor)),
                     static_cast<int>(std::ceil(area.height() * factor)));
    if (size.isEmpty()) return;
    QImage composed(size, QImage::Format_RGB32);
    composed.fill(QColor(UndefinedColour));
    QImage planPicture(size, QImage::Format_RGB32);
    planPicture.fill(Qt::white);
    for (QImage* picture : {&composed, &planPicture}) {
        QPainter composer(picture);
        composer.setRenderHint(QPainter::Antialiasing, true);
        composer.scale(factor, factor);
        composer.translate(-area.topLeft());
        if (picture == &composed) PaintFieldLayer(composer, view, field);
        else scene.Plan->Paint(composer, PlanToDevice(plan, view), plan.Opacity);
    }
    for (int y = 0; y < size.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(composed.scanLine(y));
        const auto* over = reinterpret_cast<const QRgb*>(planPicture.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) out[x] = PlanOverField(out[x], over[x]);
    }
    painter.drawImage(area, composed);
}

void PaintNote(QPainter& painter, const QRectF& area, const QString& note)
{
    painter.fillRect(area, QColor(235, 235, 235));
    painter.setPen(Ink);
    const double inset = std::min(12.0, std::min(area.width(), area.height()) / 8.0);
    painter.drawText(area.adjusted(inset, inset, -inset, -inset), Qt::AlignCenter | Qt::TextWordWrap, note);
}

// ---- Placing the map's labels ------------------------------------------------

// The segments of the active loops in pixels.
std::vector<QLineF> WireSegments(const MapView& view, const CalcSettings& settings)
{
    std::vector<QLineF> wires;
    for (int l = 0; l < (settings.TwoLoops ? 2 : 1); ++l) {
        const LoopSettings& loop = settings.Loops[static_cast<std::size_t>(l)];
        const int count = OutlinePointCount(loop);
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(count); ++i) {
            const AngularPoint& p = loop.AngularPoints[i];
            const AngularPoint& q = loop.AngularPoints[i + 1];
            wires.emplace_back(view.ToPixel({p.X, p.Y}), view.ToPixel({q.X, q.Y}));
        }
    }
    return wires;
}

// Finds each label the first place of its candidates that is inside the
// picture, clear of the wires (with their halo) and of the labels placed
// before it.
class LabelPlacer {
public:
    LabelPlacer(const QRectF& bounds, std::vector<QLineF> wires, double clearance)
        : m_bounds(bounds), m_wires(std::move(wires)), m_clearance(clearance)
    {
    }

    bool Fits(const QRectF& box) const
    {
        if (!m_bounds.contains(box)) return false;
        const QRectF guarded = box.adjusted(-m_clearance, -m_clearance, m_clearance, m_clearance);
        if (std::any_of(m_wires.begin(), m_wires.end(),
                        [&](const QLineF& wire) { return SegmentMeetsBox(wire, guarded); }))
            return false;
        const QRectF spaced = box.adjusted(-1, -1, 1, 1);
        if (std::any_of(m_reserved.begin(), m_reserved.end(),
                        [&](const QRectF& reserved) { return reserved.intersects(spaced); }))
            return false;
        return std::none_of(m_placed.begin(), m_placed.end(), [&](const MapLabel& placed) {
            return placed.Label.Box.intersects(spaced);
        });
    }

    bool Place(const QSizeF& size, const std::vector<QPointF>& centres, const QString& text, bool inverted)
    {
        for (const QPointF& centre : centres) {
            QRectF box(QPointF(), size);
            box.moveCenter(centre);
            if (!Fits(box)) continue;
            m_placed.push_back({{box, text, Qt::AlignCenter}, inverted});
            return true;
        }
        return false;
    }

    // Keeps labels off box, which something else takes.
    void Reserve(const QRectF& box) { m_reserved.push_back(box); }

    std::vector<MapLabel> Placed() && { return std::move(m_placed); }

private:
    QRectF m_bounds;
    std::vector<QLineF> m_wires;
    double m_clearance;
    std::vector<MapLabel> m_placed;
    std::vector<QRectF> m_reserved;
};

QSizeF LabelSize(const QFontMetricsF& metrics, const QString& text)
{
    return {metrics.horizontalAdvance(text) + 4.0, metrics.height() + 2.0};
}

// Around a point: the diagonals first (clear of both wires that meet
// there), then the sides, then further out.
std::vector<QPointF> AroundPoint(QPointF point, double distance)
{
    std::vector<QPointF> centres;
    for (const double reach : {1.0, 1.7})
        for (const auto& [dx, dy] :
             {std::pair{1.0, -1.0}, std::pair{-1.0, -1.0}, std::pair{1.0, 1.0}, std::pair{-1.0, 1.0},
              std::pair{0.0, -1.3}, std::pair{0.0, 1.3}, std::pair{1.3, 0.0}, std::pair{-1.3, 0.0}})
            centres.push_back(point + QPointF(dx, dy) * distance * reach);
    return centres;
}

// Along a band line: the middle first, then further towards its ends;
// densely, every fortieth of the line, for a level that has no label yet.
std::vector<QPointF> AlongLine(const MapView& view, const MapField& field, const ContourLine& line, bool densely)
{
    std::vector<double> places{0.5, 0.35, 0.65, 0.2, 0.8, 0.42, 0.58, 0.27, 0.73, 0.1, 0.9};
    if (densely) {
        places.clear();
        for (int step = 0; step <= 40; ++step) places.push_back(step / 40.0);
    }
    std::vector<QPointF> centres;
    centres.reserve(places.size());
    const auto last = static_cast<double>(line.Points.size() - 1);
    for (const double at : places)
        centres.push_back(view.ToPixel(RasterToWorld(field.Raster,
                                                     line.Points[static_cast<std::size_t>(std::lround(at * last))])));
    return centres;
}

// ---- Text columns ----------------------------------------------------------------

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// One entry of the page's panel or title block: a text with, for the
// legend, its symbol to the left.
struct FlowItem {
    std::optional<LegendSymbol> Symbol;
    QString Text;
    double SpaceBefore = 0.0;  // beside the usual gap: between groups
    bool KeepWithNext = false; // a heading stays in the column of what it heads
    bool InLegend = false;     // a legend's heading: without a symbol, yet part of the legend
};

struct Flowed {
    bool Fits = false;
    int Columns = 0;
    double Height = 0.0; // of the tallest column
    std::vector<LegendLine> Legend;
    std::vector<TextBox> Texts;
};

struct TextMetrics {
    QFontMetricsF Metrics;
    double Line;   // a line's height
    double Sample; // a legend symbol's width
    double Gap;    // between items and columns
};

TextMetrics MetricsOf(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double line = metrics.height();
    return {metrics, line, line * 2.2, line * 0.5};
}

double ItemHeight(const TextMetrics& m, const FlowItem& item, double width)
{
    const double textWidth = item.Symbol ? width - m.Sample - m.Gap : width;
    if (textWidth < WidestWord(m.Metrics, item.Text) + 1.0) return 1e9; // a word would be cut
    return std::max(m.Line, WrappedHeight(m.Metrics, textWidth - 1.0, item.Text));
}

// items one below the other in columns of width from area's top left, a
// new column where the next item would run below area's bottom.
Flowed FlowIntoColumns(const TextMetrics& m, const std::vector<FlowItem>& items, const QRectF& area, double width,
                       int maxColumns)
{
    Flowed flowed;
    flowed.Columns = items.empty() ? 0 : 1;
    double x = area.left(), y = area.top();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FlowItem& item = items[i];
        const double height = ItemHeight(m, item, width);
        const double before = y > area.top() ? m.Gap * 0.5 + item.SpaceBefore : 0.0;
        const double kept = item.KeepWithNext && i + 1 < items.size() ? m.Gap * 0.5 + ItemHeight(m, items[i + 1], width)
                                                                      : 0.0;
        if (y + before + height + kept > area.bottom() + 1e-6 && y > area.top()) {
            x += width + m.Gap * 2;
            y = area.top();
            ++flowed.Columns;
        } else {
            y += before;
        }
        if (flowed.Columns > maxColumns || y + height > area.bottom() + 1e-6) return flowed;
        if (item.Symbol) {
            const QRectF symbol(x, y, m.Sample, m.Line);
            const QRectF text(symbol.right() + m.Gap, y, width - m.Sample - m.Gap, height);
            flowed.Legend.push_back({*item.Symbol, symbol, {text, item.Text, TextFlags}});
        } else if (item.InLegend) {
            flowed.Legend.push_back(
                {std::nullopt, QRectF(x, y, 0.0, height), {QRectF(x, y, width, height), item.Text, TextFlags}});
        } else {
            flowed.Texts.push_back({QRectF(x, y, width, height), item.Text, TextFlags});
        }
        y += height;
        flowed.Height = std::max(flowed.Height, y - area.top());
    }
    flowed.Fits = true;
    return flowed;
}

// The lowest height at which items flow into at most columns columns of
// width; none when even the whole height does not do.
std::optional<double> FlowHeight(const TextMetrics& m, const std::vector<FlowItem>& items, double width, int columns,
                                 double most)
{
    if (!FlowIntoColumns(m, items, QRectF(0, 0, width, most), width, columns).Fits) return std::nullopt;
    double low = 0.0, high = most;
    while (high - low > 0.5) {
        const double middle = (low + high) / 2.0;
        if (FlowIntoColumns(m, items, QRectF(0, 0, width, middle), width, columns).Fits) high = middle;
        else low = middle;
    }
    return high;
}

// The widest a tick's label may be: a scale's labels have at most this
// many characters (-20000).
double TickLabelWidth(const QFontMetricsF& metrics)
{
    return metrics.horizontalAdvance(QStringLiteral("-000000"));
}

double BarWidth(double line)
{
    return line * 1.4;
}

double ColourBarWidth(const TextMetrics& m, const QString& title)
{
    const double width = BarWidth(m.Line) + m.Line * 0.6 + TickLabelWidth(m.Metrics);
    return std::max(width, WidestWord(m.Metrics, title) + 2.0);
}

double ColourBarTitleHeight(const TextMetrics& m, double width, const QString& title)
{
    return WrappedHeight(m.Metrics, width - 1.0, title);
}

// The least height a colour bar takes: its title, a bar of a few ticks and
// the hatched square.
double ColourBarHeight(const TextMetrics& m, double width, const QString& title, bool anyUndefined)
{
    return ColourBarTitleHeight(m, width, title) + m.Line * 0.5 + m.Line * 5.0 + (anyUndefined ? m.Line * 1.6 : 0.0)
         + m.Line * 0.5;
}

std::vector<FlowItem> LegendItems(const MapScene& scene, bool anyUndefined)
{
    std::vector<FlowItem> items;
    for (const LegendEntry& entry : scene.Words.Legend)
        if (entry.Symbol != LegendSymbol::Undefined || anyUndefined)
            items.push_back({entry.Symbol, entry.Text, 0.0, !entry.Symbol, !entry.Symbol});
    return items;
}

std::vector<FlowItem> PanelItems(const MapScene& scene, bool anyUndefined, double groupSpace)
{
    std::vector<FlowItem> items = LegendItems(scene, anyUndefined);
    bool first = true;
    for (const QString& line : scene.Words.Figures) {
        items.push_back({std::nullopt, line, first ? groupSpace : 0.0, first});
        first = false;
    }
    return items;
}

std::vector<FlowItem> TitleItems(const MapScene& scene)
{
    std::vector<FlowItem> items;
    for (const QString& line : scene.Words.TitleBlock) items.push_back({std::nullopt, line, 0.0});
    return items;
}

struct Arrangement {
    bool Fits = false;
    double Scale = 0.0; // pixels per metre the map gets
    QRectF MapArea, BarArea;
    Flowed Panel;
};

double MapScaleFor(const QRectF& area, const WorldRect& world)
{
    if (!(world.Width() > 0.0) || !(world.Height() > 0.0) || area.width() <= 0.0 || area.height() <= 0.0)
        return std::min(area.width(), area.height());
    return std::min(area.width() / world.Width(), area.height() / world.Height());
}

// A map narrower than this many lines is of no use.
constexpr double SmallestMapLines = 6.0;

// The panel to the right of the map, in as few columns as hold it.
Arrangement PanelBeside(const TextMetrics& m, const std::vector<FlowItem>& items, const QRectF& body,
                        const WorldRect& world, double barWidth, double barHeight)
{
    Arrangement best;
    if (barHeight > body.height()) return best;
    const double columnWidth = std::clamp(body.width() * 0.22, m.Line * 12.0, m.Line * 20.0);
    for (int columns = 1; columns <= 6; ++columns) {
        const double panelWidth = barWidth + columns * (columnWidth + m.Gap * 2);
        const double mapWidth = body.width() - panelWidth - m.Gap * 2;
        if (mapWidth < m.Line * SmallestMapLines) break;
        const QRectF text(body.right() - columns * (columnWidth + m.Gap * 2) + m.Gap * 2, body.top(),
                          columns * (columnWidth + m.Gap * 2) - m.Gap * 2, body.height());
        Flowed panel = FlowIntoColumns(m, items, text, columnWidth, columns);
        if (!panel.Fits) continue;
        best.Fits = true;
        best.MapArea = QRectF(body.left(), body.top(), mapWidth, body.height());
        best.BarArea = QRectF(best.MapArea.right() + m.Gap * 2, body.top(), barWidth, body.height());
        best.Panel = std::move(panel);
        best.Scale = MapScaleFor(best.MapArea, world);
        return best;
    }
    return best;
}

// The panel below the map: the colour bar at its left (above the text
// where the page is too narrow for both), the text in columns across.
Arrangement PanelBelow(const TextMetrics& m, const std::vector<FlowItem>& items, const QRectF& body,
                       const WorldRect& world, double barWidth, double barHeight)
{
    Arrangement result;
    const double besideBar = body.width() - barWidth - m.Gap * 2;
    const bool barBeside = besideBar >= m.Line * 12.0;
    const double textWidth = barBeside ? besideBar : body.width();
    const int columns = std::max(1, static_cast<int>((textWidth + m.Gap * 2) / (m.Line * 14.0 + m.Gap * 2)));
    const double columnWidth = (textWidth + m.Gap * 2) / columns - m.Gap * 2;
    const std::optional<double> height = FlowHeight(m, items, columnWidth, columns, body.height());
    if (!height) return result;
    const double panelHeight = barBeside ? std::max(*height, barHeight) : *height + barHeight + m.Gap;
    const double mapHeight = body.height() - panelHeight - m.Gap * 2;
    if (mapHeight < m.Line * SmallestMapLines) return result;
    result.MapArea = QRectF(body.left(), body.top(), body.width(), mapHeight);
    const double panelTop = result.MapArea.bottom() + m.Gap * 2;
    result.BarArea = QRectF(body.left(), panelTop, barWidth, barBeside ? panelHeight : barHeight);
    const QRectF text = barBeside ? QRectF(body.left() + barWidth + m.Gap * 2, panelTop, textWidth, panelHeight)
                                  : QRectF(body.left(), panelTop + barHeight + m.Gap, textWidth, *height);
    result.Panel = FlowIntoColumns(m, items, text, columnWidth, columns);
    result.Fits = result.Panel.Fits;
    result.Scale = MapScaleFor(result.MapArea, world);
    return result;
}

// The page at one size of type.
MapPageLayout LayOutAt(const QRectF& page, const WorldRect& world, const MapScene& scene, bool anyUndefined,
                       const QFont& font, double& mapScale)
{
    MapPageLayout layout;
    layout.Font = font;
    const TextMetrics m = MetricsOf(font);
    const double margin = std::max(m.Line * 0.6, std::min(page.width(), page.height()) * 0.02);
    const QRectF inner = page.adjusted(margin, margin, -margin, -margin);

    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF boldMetrics(bold);
    const double titleHeight = std::max(m.Line, WrappedHeight(boldMetrics, inner.width() - 1.0, scene.Words.Title));
    layout.Title = {QRectF(inner.left(), inner.top(), inner.width(), titleHeight), scene.Words.Title, TextFlags};

    // The title block across the page, in as many columns as its longest
    // line leaves room for.
    const std::vector<FlowItem> titleItems = TitleItems(scene);
    double longest = 0.0;
    for (const FlowItem& item : titleItems) longest = std::max(longest, m.Metrics.horizontalAdvance(item.Text) + 2.0);
    const double titleWidth = std::min(inner.width(), longest);
    const int titleColumns = std::max(1, static_cast<int>((inner.width() + m.Gap * 2) / (titleWidth + m.Gap * 4)));
    const double titleColumnWidth = std::min(titleWidth, (inner.width() + m.Gap * 2) / titleColumns - m.Gap * 2);
    const std::optional<double> blockHeight = FlowHeight(m, titleItems, titleColumnWidth, titleColumns,
                                                         inner.height() - titleHeight);
    if (!blockHeight) return layout;
    const QRectF block(inner.left(), layout.Title.Box.bottom() + m.Gap * 0.5, inner.width(), *blockHeight);
    layout.TitleBlock = FlowIntoColumns(m, titleItems, block, titleColumnWidth, titleColumns).Texts;

    const QRectF body(inner.left(), block.bottom() + m.Line * 0.6, inner.width(),
                      inner.bottom() - block.bottom() - m.Line * 0.6);
    if (body.height() < m.Line * SmallestMapLines) return layout;
    const std::vector<FlowItem> items = PanelItems(scene, anyUndefined, m.Line * 0.6);
    const double barWidth = ColourBarWidth(m, scene.Words.ScaleTitle);
    const double barHeight = ColourBarHeight(m, barWidth, scene.Words.ScaleTitle, anyUndefined);
    Arrangement beside = PanelBeside(m, items, body, world, barWidth, barHeight);
    Arrangement below = PanelBelow(m, items, body, world, barWidth, barHeight);
    Arrangement& chosen = below.Fits && (!beside.Fits || below.Scale > beside.Scale) ? below : beside;
    if (!chosen.Fits) return layout;
    layout.Fits = true;
    layout.MapArea = chosen.MapArea;
    layout.ColourBarArea = chosen.BarArea;
    layout.Legend = std::move(chosen.Panel.Legend);
    layout.Figures = std::move(chosen.Panel.Texts);
    mapScale = chosen.Scale;
    return layout;
}

// The smallest type a page is set in, in pixels: readable on a screen, and
// on paper no less than half the usual size.
double SmallestType(double usual)
{
    return std::max(7.0, usual * 0.5);
}

void DrawText(QPainter& painter, const TextBox& text)
{
    painter.drawText(text.Box, text.Flags, text.Text);
}

} // namespace

std::vector<MapLabel> LayOutMapLabels(const MapView& view, const MapField& field, const MapScene& scene)
{
    if (field.Problem != MapProblem::None || !view.IsUsable()) return {};
    const QFontMetricsF metrics(scene.Font);
    const double clearance = WireWidth(scene.Font) * HaloFactor / 2.0 + 1.0;
    LabelPlacer placer(view.Pixels().adjusted(1, 1, -1, -1), WireSegments(view, scene.Settings), clearance);
    if (const std::optional<ScaleBarLayout> bar = LayOutScaleBar(view, scene.Font, scene.Words.ScaleUnit,
                                                                 scene.Words.Locale))
        placer.Reserve(bar->Panel);
    // The points' numbers first: they say which corner is which.
    const double distance = metrics.height() * 0.75 + clearance;
    for (int l = 0; l < (scene.Settings.TwoLoops ? 2 : 1); ++l) {
        const LoopSettings& loop = scene.Settings.Loops[static_cast<std::size_t>(l)];
        for (int i = 0; i < NumberedPoints(loop); ++i) {
            const AngularPoint& point = loop.AngularPoints[static_cast<std::size_t>(i)];
            const QString number = QString::number(i + 1);
            placer.Place(LabelSize(metrics, number), AroundPoint(view.ToPixel({point.X, point.Y}), distance), number,
                         l == 1);
        }
    }
    const double pixelsPerPoint = PixelsPerPoint(view, field);
    for (std::size_t index = 0; index < field.Contours.size() && index < scene.Words.LevelLabels.size(); ++index) {
        const QString& text = scene.Words.LevelLabels[index];
        bool labelled = false;
        for (const bool densely : {false, true}) {
            // Each long enough line its label; a level none of whose lines
            // found room is tried again at every fortieth of its lines, so
            // that each level is named on the map where it can be at all.
            if (labelled) break;
            for (const ContourLine& line : field.Contours[index].Lines)
                if (static_cast<double>(line.Points.size()) * pixelsPerPoint >= LabelledLinePixels)
                    labelled = placer.Place(LabelSize(metrics, text), AlongLine(view, field, line, densely), text,
                                            false)
                            || labelled;
        }
    }
    return std::move(placer).Placed();
}

void PaintMap(QPainter& painter, const MapView& view, const MapField& field, const MapScene& scene)
{
    painter.save();
    painter.setClipRect(view.Pixels());
    painter.setFont(scene.Font);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (field.Problem != MapProblem::None || !view.IsUsable()) {
        const MapProblem problem = field.Problem == MapProblem::None ? MapProblem::EmptyArea : field.Problem;
        PaintNote(painter, view.Pixels(), scene.Words.Note(problem));
        painter.restore();
        return;
    }
    PaintFieldAndPlan(painter, view, field, scene);
    if (scene.GridLines) PaintGridLines(painter, view, scene.Font);
    PaintContours(painter, view, field, scene);
    const CalcSettings& settings = scene.Settings;
    PaintListeningArea(painter, view, settings, scene.Font);
    PaintLoop(painter, view, settings.Loops[0], false, scene.Font);
    if (settings.TwoLoops) PaintLoop(painter, view, settings.Loops[1], true, scene.Font);
    PaintMeasurePoint(painter, view.ToPixel({settings.MeasurePointX, settings.MeasurePointY}), scene.Font);
    for (const MapLabel& label : LayOutMapLabels(view, field, scene)) PaintLabel(painter, label);
    if (const std::optional<ScaleBarLayout> bar = LayOutScaleBar(view, scene.Font, scene.Words.ScaleUnit,
                                                                 scene.Words.Locale))
        PaintScaleBar(painter, *bar, scene.Font);
    painter.restore();
}

ColourBarLayout LayOutColourBar(const QRectF& area, const ColourScale* scale, bool anyUndefined, const MapScene& scene)
{
    ColourBarLayout layout;
    const TextMetrics m = MetricsOf(scene.Font);
    const double line = m.Line;
    const double titleHeight = ColourBarTitleHeight(m, area.width(), scene.Words.ScaleTitle);
    layout.Title = {QRectF(area.left(), area.top(), area.width(), titleHeight), scene.Words.ScaleTitle, TextFlags};
    const double barWidth = std::min(BarWidth(line), area.width() * 0.3);
    const double undefinedSpace = anyUndefined ? line * 1.6 : 0.0;
    // Half a line above and below the bar for the labels of its end ticks.
    const double top = layout.Title.Box.bottom() + line * 0.5;
    layout.Bar = QRectF(area.left(), top, barWidth, std::max(line, area.bottom() - top - undefinedSpace - line * 0.5));
    if (anyUndefined) layout.Undefined = QRectF(area.left(), layout.Bar.bottom() + line * 0.6, barWidth, line);
    if (!scale) return layout;
    const int count = std::clamp(static_cast<int>(layout.Bar.height() / (line * 1.6)), 2, 8);
    for (const double tick : TickValues(scale->Low, scale->High, count)) {
        const double y = layout.Bar.bottom() - scale->Fraction(tick) * layout.Bar.height();
        QString label = FromUtf8(FloatToText(tick, scene.Words.Locale));
        if (scale->Mode == MapMode::Decibels && tick > 0.0) label.prepend(u'+');
        const double left = layout.Bar.right() + line * 0.6;
        layout.TickValues.push_back(y);
        layout.Ticks.push_back({QRectF(left, y - line / 2, std::max(0.0, area.right() - left), line), label,
                                Qt::AlignLeft | Qt::AlignVCenter});
    }
    return layout;
}

void PaintColourBar(QPainter& painter, const ColourBarLayout& layout, const MapField& field, const MapScene& scene)
{
    painter.save();
    painter.setFont(scene.Font);
    painter.setPen(Ink);
    DrawText(painter, layout.Title);
    const ColourScale& scale = field.Problem == MapProblem::None ? field.Scale : ColourScale{scene.Mode, 0.0, 1.0};
    // One pixel a step, scaled to the bar: a print gets as many steps as
    // its resolution shows.
    const int steps = std::clamp(static_cast<int>(layout.Bar.height()), 2, ColourSteps);
    QImage gradient(1, steps, QImage::Format_RGB32);
    for (int i = 0; i < steps; ++i) gradient.setPixel(0, i, ScaleColour(scale.Mode, 1.0 - (i + 0.5) / steps));
    painter.drawImage(layout.Bar, gradient);
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(layout.Bar);
    const double tickLength = QFontMetricsF(scene.Font).height() * 0.4;
    for (std::size_t i = 0; i < layout.Ticks.size(); ++i) {
        const double y = layout.TickValues[i];
        painter.drawLine(QPointF(layout.Bar.right(), y), QPointF(layout.Bar.right() + tickLength, y));
        DrawText(painter, layout.Ticks[i]);
    }
    if (layout.Undefined) {
        painter.fillRect(*layout.Undefined, QColor(UndefinedColour));
        painter.fillRect(*layout.Undefined, HatchBrush());
        painter.drawRect(*layout.Undefined);
    }
    painter.restore();
}

void PaintColourBar(QPainter& painter, const QRectF& area, const MapField& field, const MapScene& scene)
{
    const ColourScale* scale = field.Problem == MapProblem::None ? &field.Scale : nullptr;
    PaintColourBar(painter, LayOutColourBar(area, scale, HasUndefined(field), scene), field, scene);
}

std::vector<LegendLine> LayOutLegend(const QRectF& area, const MapScene& scene, bool anyUndefined)
{
    const TextMetrics m = MetricsOf(scene.Font);
    return FlowIntoColumns(m, LegendItems(scene, anyUndefined), QRectF(area.left(), area.top(), area.width(), 1e6),
                           area.width(), 1)
        .Legend;
}

void PaintLegend(QPainter& painter, const std::vector<LegendLine>& legend, const QFont& font)
{
    painter.save();
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double width = LineWidth(font);
    const auto stroke = [&](const QRectF& box, Qt::PenStyle style, double thickness) {
        QPainterPath path;
        path.moveTo(box.left() + 2, box.center().y());
        path.lineTo(box.right() - 2, box.center().y());
        DrawHaloed(painter, path, style, thickness);
    };
    for (const LegendLine& entry : legend) {
        const QRectF& box = entry.SymbolBox;
        painter.setPen(Ink);
        if (!entry.Symbol) {
            DrawText(painter, entry.Text);
            continue;
        }
        switch (*entry.Symbol) {
        case LegendSymbol::Loop1:
            stroke(box, Qt::SolidLine, WireWidth(font));
            PaintPointMarker(painter, box.center(), false, font);
            break;
        case LegendSymbol::Loop2:
            stroke(box, Qt::DashLine, WireWidth(font));
            PaintPointMarker(painter, box.center(), true, font);
            break;
        case LegendSymbol::ListeningArea: stroke(box, Qt::DotLine, width * 1.2); break;
        case LegendSymbol::MeasurePoint: PaintMeasurePoint(painter, box.center(), font); break;
        case LegendSymbol::LowerBand:
        case LegendSymbol::MiddleBand:
        case LegendSymbol::UpperBand: stroke(box, BandLineStyle(*entry.Symbol), width * 0.8); break;
        case LegendSymbol::Undefined: {
            const QRectF swatch = box.adjusted(2, 2, -2, -2);
            painter.fillRect(swatch, QColor(UndefinedColour));
            painter.fillRect(swatch, HatchBrush());
            break;
        }
        }
        painter.setPen(Ink);
        DrawText(painter, entry.Text);
    }
    painter.restore();
}

MapPageLayout LayOutMapPage(const QRectF& page, const WorldRect& world, const MapScene& scene, bool anyUndefined)
{
    // The usual type first; smaller while the map would be too small beside
    // the text, down to the smallest type, where the best that fits is kept.
    const double usual = scene.Font.pixelSize() > 0 ? scene.Font.pixelSize() : QFontMetricsF(scene.Font).height();
    const double smallest = SmallestType(usual);
    std::optional<MapPageLayout> best;
    double bestScale = -1.0;
    const double pageArea = page.width() * page.height();
    for (double size = usual;; size = std::max(smallest, std::floor(size * 0.9))) {
        QFont font = scene.Font;
        font.setPixelSize(std::max(1, static_cast<int>(size)));
        double scale = 0.0;
        MapPageLayout layout = LayOutAt(page, world, scene, anyUndefined, font, scale);
        if (layout.Fits) {
            const double area = layout.MapArea.width() * layout.MapArea.height();
            if (area >= pageArea * 0.3) return layout;
            if (scale > bestScale) {
                bestScale = scale;
                best = std::move(layout);
            }
        } else if (!best && size <= smallest) {
            best = std::move(layout);
        }
        if (size <= smallest) break;
    }
    if (best->Fits) return *best;
    // A page too small for any text (no export is; a printer's page might
    // be) shows the map alone rather than nothing.
    MapPageLayout alone;
    alone.Font = best->Font;
    alone.MapArea = page.adjusted(2, 2, -2, -2);
    return alone;
}

MapPageDrawing LayOutMapPageDrawing(const QRectF& page, const WorldRect& world, const MapScene& scene, int cap)
{
    const auto fieldFor = [&](const MapPageLayout& layout) {
        const QRectF& area = layout.MapArea;
        const MapView view(world, area);
        return ComputeMapField(scene.Settings, view.Visible(),
                               QSize(static_cast<int>(area.width()), static_cast<int>(area.height())), scene.Mode,
                               scene.Range, cap);
    };
    // Whether some point is undefined is known once the field is computed,
    // and the field's raster once the page is laid out: the page is laid
    // out listing them, then again without them where there are none.
    MapPageDrawing drawing{LayOutMapPage(page, world, scene, true), {}, {}};
    drawing.Field = fieldFor(drawing.Page);
    if (!HasUndefined(drawing.Field)) {
        MapPageLayout without = LayOutMapPage(page, world, scene, false);
        if (without.MapArea == drawing.Page.MapArea) {
            drawing.Page = std::move(without);
        } else {
            MapField field = fieldFor(without);
            if (!HasUndefined(field)) {
                drawing.Page = std::move(without);
                drawing.Field = std::move(field);
            }
        }
    }
    const ColourScale* scale = drawing.Field.Problem == MapProblem::None ? &drawing.Field.Scale : nullptr;
    MapScene sized = scene;
    sized.Font = drawing.Page.Font;
    drawing.Bar = LayOutColourBar(drawing.Page.ColourBarArea, scale, HasUndefined(drawing.Field), sized);
    return drawing;
}

void PaintMapPage(QPainter& painter, const QRectF& page, const WorldRect& world, const MapScene& scene, int cap)
{
    const MapPageDrawing drawing = LayOutMapPageDrawing(page, world, scene, cap);
    const MapPageLayout& layout = drawing.Page;
    MapScene sized = scene;
    sized.Font = layout.Font;
    painter.save();
    painter.fillRect(page, Qt::white);
    QFont bold = layout.Font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Ink);
    DrawText(painter, layout.Title);
    painter.setFont(layout.Font);
    for (const TextBox& line : layout.TitleBlock) DrawText(painter, line);

    // The map keeps its proportions: the view shows world whole and centred.
    const MapView view(world, layout.MapArea);
    PaintMap(painter, view, drawing.Field, sized);
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(layout.MapArea);

    if (!layout.ColourBarArea.isEmpty()) PaintColourBar(painter, drawing.Bar, drawing.Field, sized);
    PaintLegend(painter, layout.Legend, layout.Font);
    painter.setFont(layout.Font);
    painter.setPen(Ink);
    for (const TextBox& line : layout.Figures) DrawText(painter, line);
    painter.restore();
}

bool SegmentMeetsBox(const QLineF& segment, const QRectF& box)
{
    if (box.contains(segment.p1()) || box.contains(segment.p2())) return true;
    const std::array<QLineF, 4> sides{
        QLineF(box.topLeft(), box.topRight()), QLineF(box.topRight(), box.bottomRight()),
        QLineF(box.bottomRight(), box.bottomLeft()), QLineF(box.bottomLeft(), box.topLeft())};
    return std::any_of(sides.begin(), sides.end(), [&](const QLineF& side) {
        return segment.intersects(side, nullptr) == QLineF::BoundedIntersection;
    });
}

} // namespace ferrano
