#pragma once

// One A4 page as a PDF, encoded whole in memory: the set-up every PDF the
// program writes shares (resolution, margins, title), so that its pages
// look alike and a change of it is made once.

#include <QByteArray>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace ferrano {

// The resolution of an exported PDF, in device pixels per inch.
inline constexpr int PdfResolution = 300;

// A one-page A4 PDF in orientation with 12 mm margins, titled title, whose
// page paint draws; paint is given the printable area in device pixels.
QByteArray OnePagePdf(const QString& title, QPageLayout::Orientation orientation,
                      const std::function<void(QPainter&, const QRectF&)>& paint);

} // namespace ferrano
