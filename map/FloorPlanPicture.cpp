#include "map/FloorPlanPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>
#include <QXmlStreamReader>

#include <cmath>

namespace ferrano {

namespace {

using Kind = FloorPlanProblem::Kind;

// An SVG document is text; one this large is no floor plan, and reading it
// whole would take the memory a refused picture must not.
constexpr qint64 MaxSvgBytes = qint64{64} * 1024 * 1024;
// Where an SVG document shows itself: its root element within this much.
constexpr qint64 SvgSniffBytes = 4096;

FloorPlanProblem Problem(Kind kind, const QString& reason = {}, double pixels = 0.0)
{
    return {kind, reason, pixels};
}

class RasterPicture final : public FloorPlanPicture {
public:
    explicit RasterPicture(QImage image) : m_image(std::move(image)) {}

    QSizeF Size() const override { return m_image.size(); }

    void Paint(QPainter& painter, const QTransform& toDevice, double opacity) const override
    {
        painter.save();
        painter.setTransform(toDevice, true);
        painter.setOpacity(opacity);
        // Smooth when scaled, so that thin lines do not break up.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QPointF(0.0, 0.0), m_image);
        painter.restore();
    }

private:
    QImage m_image;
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
        return Problem(Kind::Unreadable, QStringLiteral("larger than %1 MiB").arg(MaxSvgBytes / (1024 * 1024)));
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
    return std::make_shared<const RasterPicture>(std::move(image));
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
