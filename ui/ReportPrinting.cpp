#include "ui/ReportPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace ferrano {

QPageLayout WholePrintableArea(QPageLayout chosen)
{
    // Full-page mode would put the origin on the paper's corner, outside
    // what most printers can print; the minimum margins put it on the
    // printable area's corner.
    chosen.setMode(QPageLayout::StandardMode);
    chosen.setMargins(chosen.minimumMargins());
    return chosen;
}

// Prints the document over the whole printable area of each page, page by
// page, with nothing added: no margins, headers or page numbers.
QString PrintDocument(const QTextDocument& document, QPrinter& printer)
{
    // Whatever margins the printer or its dialog proposed: the report has
    // none of its own. Should the printer refuse the layout, the page
    // rectangle below still gives the area it prints on.
    printer.setPageLayout(WholePrintableArea(printer.pageLayout()));
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("The printer could not be started.");
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setDocumentMargin(0);
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    copy->setPageSize(page);
    const int pages = copy->pageCount();
    for (int index = 0; index < pages; ++index) {
        if (index > 0 && !printer.newPage()) return QStringLiteral("The printer stopped while printing.");
        painter.save();
        painter.translate(0, -index * page.height());
        copy->drawContents(&painter, QRectF(QPointF(0, index * page.height()), page));
        painter.restore();
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return QStringLiteral("The printer stopped while printing.");
    return {};
}

} // namespace ferrano
