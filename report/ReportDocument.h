#pragma once

// Writes a field report into a rich-text document: the lines, the grid with
// each cell in its colour, and the protected footer.

#include "report/FieldReport.h"

#include <QColor>
#include <QFont>

class QTextDocument;

namespace ferrano {

QColor CellColourValue(CellColour colour);

// The report's fixed-pitch font, so that the grid's columns line up:
// Courier New where installed, else a metric twin or the system's own.
QFont ReportFont();

// Replaces the document's text with the report, in one undo step that is
// then forgotten, and leaves the document unmodified. Returns the position
// where the protected footer block begins: the two blank lines, the footer
// and their line breaks after the last grid row.
int WriteReportDocument(QTextDocument& document, const FieldReport& report);

} // namespace ferrano
