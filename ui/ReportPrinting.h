#pragma once

// Printing a report: its pages over the printer's printable area.

#include <QPageLayout>
#include <QString>

class QPrinter;
class QTextDocument;

namespace ferrano {

// The page layout a report prints with: the paper, orientation and units
// of the chosen one, its margins at the printer's minimum. Its paint area
// is then the whole printable area, and drawing starts at its corner.
QPageLayout WholePrintableArea(QPageLayout chosen);

// Prints the document on the printer the print dialog set up, as one job,
// over the whole printable area of each page (WholePrintableArea of the
// printer's layout). Returns the message to show when the printer fails;
// empty on success.
QString PrintDocument(const QTextDocument& document, QPrinter& printer);

} // namespace ferrano
