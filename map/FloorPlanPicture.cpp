#include "map/FloorPlanPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ferrano {

namespace {

using Kind = FloorPlanProblem::Kind;

// An SVG document is text; one this large is no floor plan, and reading it
// whole would take the memory a refused picture must not.
constexpr qint64 MebiByte = qint64{1024} * 1024;
constexpr qint64 MaxSvgBytes = 64 * MebiByte;
// Where an SVG document shows itself: its root element within this much.
constexpr qint64 SvgSniffBytes = 4096;

FloorPlanProblem Problem(Kind kind, const QString& reason = {}, double pixels = 0.0)
{
    return {kind, reason, pixels};
}

// A raster picture with copies of half, a quarter, ... its size, so that a
// large plan shown small is drawn from the copy nearest the screen's
// pixels, fast and without the shimmer of skipped pixels.
class RasterPicture final : public FloorPlanPicture {
public:
    explicit RasterPicture(const QImage& image)
    {
        m_levels.push_back(image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                         : QImage::Format_RGB32));
        while (std::min(m_levels.back().width(), m_levels.back().height()) >= 2 * SmallestLevelSide) {
            const QImage& last = m_levels.back();
            m_levels.push_back(last.scaled(last.width() / 2, last.height() / 2, Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation));
        }
    }

    QSizeF Size() const override { return m_levels.front().size(); }

    void Paint(QPainter& painter, const QTransform& toDevice, double opacity) const override
    {
        painter.save();
        painter.setTransform(toDevice, true);
        painter.setOpacity(opacity);
        // Smooth when scaled, so that thin lines do not break up.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(QPointF(0.0, 0.0), Size()), Level(painter.deviceTransform()));
        painter.restore();
    }

private:
    static constexpr int SmallestLevelSide = 8;

    // The smallest copy with at least one of its pixels to each pixel of
    // the device.
    const QImage& Level(const QTransform& unitsToDevice) const
    {
        const double pixelsPerUnit = std::sqrt(std::abs(unitsToDevice.determinant()));
        std::size_t level = 0;
        for (double step = 2.0; level + 1 < m_levels.size() && pixelsPerUnit * step <= 1.0; step *= 2.0) ++level;
        return m_levels[level];
    }

    std::vector<QImage> m_levels; // the picture first, then each half the one before
};

class SvgPicture final : public FloorPlanPicture {
public:
    explicit SvgPicture(std::unique_ptr<QSvgRenderer> renderer) : m_renderer(std::move(renderer)) {}

    QSizeF Size() const override { return m_renderer->defaultSize(); }

    void Paint(QPainter& painter, const QTransform& toDevice, double opacity) const override
    {
        painter.save();
        painter.setTransform(toDevice, true);
        painter.setOpacity(opacity);
        m_renderer->render(&painter, QRectF(QPointF(0.0, 0.0), Size()));
        painter.restore();
    }

private:
    // Rendering is not const in the toolkit's eyes, though it changes
    // nothing the picture shows.
    std::unique_ptr<QSvgRenderer> m_renderer;
};

double Pixels(QSizeF size)
{
    return size.width() * size.height();
}

// The start of an XML document whose root element is svg: markup first,
// and the root's name before SvgSniffBytes.
bool LooksLikeSvg(const QByteArray& start)
{
    QXmlStreamReader xml(start);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) return xml.name() == QLatin1String("svg");
    }
    return false;
}

// Where the XML parser stopped and why, in its own words.
QString XmlProblem(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) xml.readNext();
    if (!xml.hasError()) return {};
    return QStringLiteral("%1 (%2:%3)").arg(xml.errorString()).arg(xml.lineNumber()).arg(xml.columnNumber());
}

FloorPlanLoad LoadSvg(QFile& file)
{
    if (file.size() > MaxSvgBytes)
        return Problem(Kind::Unreadable, QStringLiteral("larger than %1 MiB").arg(MaxSvgBytes / MebiByte));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return Problem(Kind::Unreadable, file.errorString());
    if (const QString problem = XmlProblem(bytes); !problem.isEmpty()) return Problem(Kind::Unreadable, problem);
    auto renderer = std::make_unique<QSvgRenderer>();
    if (!renderer->load(bytes)) return Problem(Kind::NotAPicture);
    const QSizeF size = renderer->defaultSize();
    if (Pixels(size) > MaxFloorPlanPixels) return Problem(Kind::TooLarge, {}, Pixels(size));
    if (size.isEmpty()) return Problem(Kind::Empty);
    return std::make_shared<const SvgPicture>(std::move(renderer));
}

FloorPlanLoad LoadRaster(QFile& file, const QByteArray& format)
{
    QImageReader reader(&file, format);
    // The reader's own guard, behind the size check below: 4 bytes a pixel.
    reader.setAllocationLimit(static_cast<int>(std::ceil(MaxFloorPlanPixels * 4.0 / (1024.0 * 1024.0))) + 1);
    const QSize size = reader.size();
    if (!size.isValid()) return Problem(Kind::Unreadable, reader.errorString());
    if (Pixels(size) > MaxFloorPlanPixels) return Problem(Kind::TooLarge, {}, Pixels(size));
    if (size.isEmpty()) return Problem(Kind::Empty);
    QImage image = reader.read();
    if (image.isNull()) return Problem(Kind::Unreadable, reader.errorString());
    return std::make_shared<const RasterPicture>(image);
}

} // namespace

FloorPlanLoad LoadFloorPlanPicture(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return Problem(Kind::Missing);
    if (!info.isFile()) return Problem(Kind::NotAPicture);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Problem(Kind::Unreadable, file.errorString());
    if (file.size() == 0) return Problem(Kind::Empty);
    // Told by what the file holds, whatever its name says.
    const QByteArray format = QImageReader::imageFormat(&file);
    if (format == "png" || format == "jpeg") return LoadRaster(file, format);
    if (LooksLikeSvg(file.peek(SvgSniffBytes))) return LoadSvg(file);
    return Problem(Kind::NotAPicture);
}

QTransform PlanToDevice(const FloorPlan& plan, const QTransform& worldToDevice)
{
    // The picture's axes in metres, taken at the origin so that the corner's
    // distance from it costs no precision.
    FloorPlan atOrigin = plan;
    atOrigin.X = atOrigin.Y = 0.0;
    const PlanPoint across = PlanToWorld(atOrigin, {1.0, 0.0});
    const PlanPoint down = PlanToWorld(atOrigin, {0.0, 1.0});
    const QTransform toWorld(across.X, across.Y, down.X, down.Y, plan.X, plan.Y);
    return toWorld * worldToDevice;
}

QTransform PlanToDevice(const FloorPlan& plan, const MapView& view)
{
    const double scale = view.PixelsPerMetre();
    const QPointF origin = view.ToPixel({0.0, 0.0});
    return PlanToDevice(plan, QTransform(scale, 0.0, 0.0, -scale, origin.x(), origin.y()));
}

} // namespace ferrano
