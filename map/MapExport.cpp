#include "map/MapExport.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace ferrano {

namespace {

// The resolution of an exported PDF.
constexpr int PdfResolution = 300;

} // namespace

QFont PageFont(const QFont& interfaceFont, QSizeF page)
{
    QFont font = interfaceFont;
    const double size = std::min(page.height(), page.width() * 0.75) / 62.0;
    font.setPixelSize(std::max(9, static_cast<int>(size)));
    return font;
}

QByteArray MapPng(QSize size, const WorldRect& world, MapScene scene)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        scene.Font = PageFont(scene.Font, QSizeF(size));
        PaintMapPage(painter, QRectF(QPointF(0, 0), QSizeF(size)), world, scene);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray MapPdf(const WorldRect& world, MapScene scene, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setResolution(PdfResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        const QRectF page(0, 0, writer.width(), writer.height());
        scene.Font = PageFont(scene.Font, page.size());
        PaintMapPage(painter, page, world, scene, PrintedMapSide);
    }
    return bytes;
}

} // namespace ferrano
