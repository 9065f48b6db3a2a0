#include "map/MapPicture.h"

#include "lang/TextConversion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ferrano {

namespace {

// A band line is labelled once it runs through this many pixels' worth of
// points, whatever the raster's resolution.
constexpr double LabelledLinePixels = 24.0;

// Lines stay readable on every colour of the scale: a light halo under a
// dark line. The halo is opaque: a translucent pen is stroked through a
// mask of its own, which takes several times as long on a long line.
// Bevelled joins look the same as round ones on lines this thin and
// spare the stroker an arc at every point.
void DrawHaloed(QPainter& painter, const QPainterPath& path, Qt::PenStyle style, double width)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255), width * 2.6, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    painter.drawPath(path);
    painter.setPen(QPen(QColor(20, 20, 20), width, style, Qt::FlatCap, Qt::BevelJoin));
    painter.drawPath(path);
}

void DrawLabel(QPainter& painter, QPointF at, const QString& text)
{
    const QFontMetricsF metrics(painter.font());
    QRectF box = metrics.boundingRect(text);
    box.adjust(-2, -1, 2, 1);
    box.moveCenter(at);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 210));
    painter.drawRect(box);
    painter.setPen(QColor(20, 20, 20));
    painter.drawText(box, Qt::AlignCenter, text);
}

double LineWidth(const QFont& font)
{
    return std::max(1.0, QFontMetricsF(font).height() / 9.0);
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

void PaintContours(QPainter& painter, const MapView& view, const MapField& field, const MapScene& scene)
{
    const QRectF cells = RasterCells(view, field.Raster);
    const double pixelsPerPoint = std::max(cells.width() / field.Values.Columns, cells.height() / field.Values.Rows);
    const double tolerance = ContourTolerancePixels / std::max(pixelsPerPoint, 1e-9);
    for (std::size_t index = 0; index < field.Contours.size(); ++index) {
        const LevelLines& level = field.Contours[index];
        const QString label = index < scene.Words.LevelLabels.size() ? scene.Words.LevelLabels[index] : QString();
        // The lower limit dashed, the upper one (and 0 dB) solid.
        const bool lowest = &level == &field.Contours.front();
        for (const ContourLine& line : level.Lines) {
            const std::vector<RasterPoint> points = Simplified(line.Points, tolerance);
            QPainterPath path;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const QPointF pixel = view.ToPixel(RasterToWorld(field.Raster, points[i]));
                if (i == 0) path.moveTo(pixel);
                else path.lineTo(pixel);
            }
            if (line.Closed) path.closeSubpath();
            DrawHaloed(painter, path, lowest ? Qt::DashLine : Qt::SolidLine, LineWidth(scene.Font) * 0.8);
            if (static_cast<double>(line.Points.size()) * pixelsPerPoint >= LabelledLinePixels)
                DrawLabel(painter, view.ToPixel(RasterToWorld(field.Raster, line.Points[line.Points.size() / 2])),
                          label);
        }
    }
}

void PaintLoop(QPainter& painter, const MapView& view, const LoopSettings& loop, Qt::PenStyle style, const QFont& font)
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
    DrawHaloed(painter, path, style, LineWidth(font) * 1.6);
    // The closing point is numbered only where it is a point of its own.
    const bool closed = loop.AngularPoints.front() == loop.AngularPoints[static_cast<std::size_t>(count - 1)];
    const int numbered = closed ? count - 1 : count;
    const double offset = QFontMetricsF(font).height() * 0.7;
    for (int i = 0; i < numbered; ++i) {
        const AngularPoint& point = loop.AngularPoints[static_cast<std::size_t>(i)];
        const QPointF pixel = view.ToPixel({point.X, point.Y});
        painter.setPen(QPen(QColor(20, 20, 20), LineWidth(font)));
        painter.setBrush(Qt::white);
        painter.drawEllipse(pixel, offset * 0.25, offset * 0.25);
        DrawLabel(painter, pixel + QPointF(offset, -offset), QString::number(i + 1));
    }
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

void PaintNote(QPainter& painter, const QRectF& area, const QString& note)
{
    painter.fillRect(area, QColor(235, 235, 235));
    painter.setPen(QColor(20, 20, 20));
    painter.drawText(area.adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, note);
}

} // namespace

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
    painter.fillRect(view.Pixels(), QColor(UndefinedColour));
    // A raster coarser than the pixels is blended between its points.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(RasterCells(view, field.Raster), field.Colours);
    PaintUndefinedHatching(painter, view, field);
    PaintContours(painter, view, field, scene);
    const CalcSettings& settings = scene.Settings;
    PaintListeningArea(painter, view, settings, scene.Font);
    PaintLoop(painter, view, settings.Loops[0], Qt::SolidLine, scene.Font);
    if (settings.TwoLoops) PaintLoop(painter, view, settings.Loops[1], Qt::DashLine, scene.Font);
    PaintMeasurePoint(painter, view.ToPixel({settings.MeasurePointX, settings.MeasurePointY}), scene.Font);
    painter.restore();
}

void PaintColourBar(QPainter& painter, const QRectF& area, const MapField& field, const MapScene& scene)
{
    painter.save();
    painter.setFont(scene.Font);
    const QFontMetricsF metrics(scene.Font);
    const double line = metrics.height();
    const QRectF titleBox(area.left(), area.top(), area.width(), line * 2.2);
    painter.setPen(QColor(20, 20, 20));
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, scene.Words.ScaleTitle);
    const double barWidth = std::max(line, area.width() * 0.22);
    const QRectF bar(area.left(), titleBox.bottom() + line * 0.5, barWidth,
                     std::max(line, area.bottom() - titleBox.bottom() - line * 2.5));
    const ColourScale& scale = field.Problem == MapProblem::None ? field.Scale : ColourScale{scene.Mode, 0.0, 1.0};
    // One pixel a step, scaled to the bar: a print gets as many steps as
    // its resolution shows.
    const int steps = std::clamp(static_cast<int>(bar.height()), 2, ColourSteps);
    QImage gradient(1, steps, QImage::Format_RGB32);
    for (int i = 0; i < steps; ++i) gradient.setPixel(0, i, ScaleColour(scale.Mode, 1.0 - (i + 0.5) / steps));
    painter.drawImage(bar, gradient);
    painter.setPen(QPen(QColor(20, 20, 20), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar);
    if (field.Problem == MapProblem::None) {
        for (const double tick :
             TickValues(scale.Low, scale.High, std::clamp(static_cast<int>(bar.height() / (line * 1.6)), 2, 8))) {
            const double y = bar.bottom() - scale.Fraction(tick) * bar.height();
            painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + line * 0.4, y));
            QString label = FromUtf8(FloatToText(tick, scene.Words.Locale));
            if (scale.Mode == MapMode::Decibels && tick > 0.0) label.prepend(u'+');
            painter.drawText(QRectF(bar.right() + line * 0.6, y - line / 2, area.right() - bar.right(), line),
                             Qt::AlignLeft | Qt::AlignVCenter, label);
        }
    }
    const QRectF undefined(bar.left(), bar.bottom() + line * 0.6, barWidth, line);
    painter.fillRect(undefined, QColor(UndefinedColour));
    painter.fillRect(undefined, HatchBrush());
    painter.drawRect(undefined);
    painter.restore();
}

double PaintLegend(QPainter& painter, const QRectF& area, const MapScene& scene)
{
    painter.save();
    painter.setFont(scene.Font);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetricsF metrics(scene.Font);
    const double line = metrics.height() * 1.35;
    const double sample = metrics.height() * 2.2;
    double y = area.top();
    const auto entry = [&](const QString& text, const std::function<void(const QRectF&)>& symbol) {
        const QRectF symbolBox(area.left(), y, sample, line);
        symbol(symbolBox);
        painter.setPen(QColor(20, 20, 20));
        const QRectF textBox(symbolBox.right() + line * 0.4, y,
                             std::max(0.0, area.right() - symbolBox.right() - line * 0.4), line * 3);
        const QRectF used = painter.boundingRect(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        y += std::max(line, used.height() + line * 0.35);
    };
    const auto stroke = [&](Qt::PenStyle style, double width) {
        return [&painter, style, width](const QRectF& box) {
            QPainterPath path;
            path.moveTo(box.left() + 2, box.center().y());
            path.lineTo(box.right() - 2, box.center().y());
            DrawHaloed(painter, path, style, width);
        };
    };
    const double width = LineWidth(scene.Font);
    for (const LegendEntry& item : scene.Words.Legend) {
        switch (item.Symbol) {
        case LegendSymbol::Loop1: entry(item.Text, stroke(Qt::SolidLine, width * 1.6)); break;
        case LegendSymbol::Loop2: entry(item.Text, stroke(Qt::DashLine, width * 1.6)); break;
        case LegendSymbol::ListeningArea: entry(item.Text, stroke(Qt::DotLine, width * 1.2)); break;
        case LegendSymbol::MeasurePoint:
            entry(item.Text, [&](const QRectF& box) { PaintMeasurePoint(painter, box.center(), scene.Font); });
            break;
        case LegendSymbol::BandLines: entry(item.Text, stroke(Qt::DashLine, width * 0.8)); break;
        case LegendSymbol::Undefined:
            entry(item.Text, [&](const QRectF& box) {
                const QRectF swatch = box.adjusted(2, 2, -2, -2);
                painter.fillRect(swatch, QColor(UndefinedColour));
                painter.fillRect(swatch, HatchBrush());
            });
            break;
        }
    }
    painter.restore();
    return y - area.top();
}

void PaintMapPage(QPainter& painter, const QRectF& page, const WorldRect& world, const MapScene& scene, int cap)
{
    painter.save();
    painter.fillRect(page, Qt::white);
    painter.setFont(scene.Font);
    const QFontMetricsF metrics(scene.Font);
    const double line = metrics.height();
    const double margin = std::max(line, std::min(page.width(), page.height()) * 0.03);
    const QRectF inner = page.adjusted(margin, margin, -margin, -margin);
    QFont titleFont = scene.Font;
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(QColor(20, 20, 20));
    const QRectF titleBox(inner.left(), inner.top(), inner.width(), line * 1.5);
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, scene.Words.Title);
    painter.setFont(scene.Font);

    const double sideWidth = std::max(line * 8, inner.width() * 0.28);
    const QRectF mapArea(inner.left(), titleBox.bottom() + line * 0.5, inner.width() - sideWidth - line,
                         inner.bottom() - titleBox.bottom() - line * 0.5);
    const QRectF side(mapArea.right() + line, mapArea.top(), sideWidth, mapArea.height());

    // The map keeps its proportions: the view shows world whole and centred.
    const MapView view(world, mapArea);
    const WorldRect shown = view.Visible();
    const MapField field = ComputeMapField(scene.Settings, shown,
                                           QSize(static_cast<int>(mapArea.width()), static_cast<int>(mapArea.height())),
                                           scene.Mode, cap);
    PaintMap(painter, view, field, scene);
    painter.setPen(QPen(QColor(20, 20, 20), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(mapArea);

    PaintColourBar(painter, QRectF(side.left(), side.top(), side.width(), side.height() * 0.42), field, scene);
    double y = side.top() + side.height() * 0.42 + line;
    y += PaintLegend(painter, QRectF(side.left(), y, side.width(), side.bottom() - y), scene) + line;
    if (!scene.Words.Figures.empty()) {
        painter.setPen(QColor(20, 20, 20));
        for (const QString& text : scene.Words.Figures) {
            const QRectF box(side.left(), y, side.width(), side.bottom() - y);
            const QRectF used = painter.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            y += used.height() + line * 0.15;
        }
    }
    painter.restore();
}

} // namespace ferrano
