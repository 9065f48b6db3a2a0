/*
 * Renders one A4 page through a QPdfWriter into an in-memory buffer and returns the PDF bytes.
 */
#include "map/PdfPage.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace ferrano {

QByteArray OnePagePdf(const QString& title, QPageLayout::Orientation orientation,
                      const std::function<void(QPainter&, const QRectF&)>& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer finishes the file when it goes, after the painter.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setResolution(PdfResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(12, 12, 12, 12),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        // At 300 dpi, an A4 page less its 12 mm margins is about 2197 by 3224 pixels in portrait.
        paint(painter, QRectF(0, 0, writer.width(), writer.height()));
    }
    // Returned only after the block, once painter and writer are gone and the file is complete.
    return bytes;
}

} // namespace ferrano
