#pragma once

// Writes a field report into a rich-text document: the lines, the grid with
// each cell in its colour, and the protected footer.

#include "report/FieldReport.h"

#include <QByteArray>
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

// Gives a document the report's default font, as the report window's text
// area has it; the font is part of what its RTF says.
void PrepareReportDocument(QTextDocument& document);

// The RTF the report window saves for this report before any edit: the
// same document, written by the same writer, byte for byte.
QByteArray ReportRtf(const FieldReport& report);

} // namespace ferrano
