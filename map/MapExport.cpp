/*
 * Writes the map scene to a PNG image or to a one-page landscape PDF. Each export first replaces
 * the scene's font with one that PageFont sizes to the page.
 */
#include "map/MapExport.h"

#include "map/PdfPage.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace ferrano {

QFont PageFont(const QFont& interfaceFont, QSizeF page)
{
    QFont font = interfaceFont;
    // The size is the page's height divided by 62, or three quarters of its width divided by 62
    // when the page is narrower than 4 : 3. A 1600 × 1200 picture gets 1200 / 62, about 19 px; the
    // result is never below 9.
    const double size = std::min(page.height(), page.width() * 0.75) / 62.0;
    font.setPixelSize(std::max(9, static_cast<int>(size)));
    return font;
}

QByteArray MapPng(QSize size, const WorldRect& world, MapScene scene)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter ends with this block, so the drawing is finished before the image is
        // encoded.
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
    return OnePagePdf(title, QPageLayout::Landscape, [&](QPainter& painter, const QRectF& page) {
        scene.Font = PageFont(scene.Font, page.size());
        // The PDF page computes its map at PrintedMapSide points a side at most.
        PaintMapPage(painter, page, world, scene, PrintedMapSide);
    });
}

} // namespace ferrano
