/*
 * Lays a FieldReport into a QTextDocument in the report's fixed-pitch font. Each report line
 * becomes a block, and each grid cell becomes a run coloured by its CellColour. An italic, smaller
 * footer flagged with ProtectedTextProperty closes the document. ReportRtf builds a fresh document
 * the same way and hands it to WriteRtf, so the saved RTF matches what the window shows before
 * edits.
 */
#include "report/ReportDocument.h"

#include "lang/TextConversion.h"
#include "report/RtfWriter.h"

#include <QFontDatabase>
#include <QTextCursor>
#include <QTextDocument>

namespace ferrano {

namespace {

constexpr qreal ReportPointSize = 10;
constexpr qreal FooterPointSize = 8;

QTextCharFormat CellFormat(CellColour colour)
{
    QTextCharFormat format;
    format.setForeground(CellColourValue(colour));
    return format;
}

QTextCharFormat FooterFormat()
{
    QTextCharFormat format;
    format.setFontItalic(true);
    format.setFontPointSize(FooterPointSize);
    format.setProperty(ProtectedTextProperty, true);
    return format;
}

} // namespace

QColor CellColourValue(CellColour colour)
{
    switch (colour) {
    case CellColour::Blue: return QColor(0, 0, 255);
    case CellColour::Black: return QColor(0, 0, 0);
    case CellColour::Red: return QColor(255, 0, 0);
    }
    return QColor(0, 0, 0);
}

QFont ReportFont()
{
    QFont font(QStringLiteral("Courier New"));
    // The families are tried in order; the style hint and fixed pitch steer matching toward a
    // monospaced face if none is found.
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(ReportPointSize);
    return font;
}

int WriteReportDocument(QTextDocument& document, const FieldReport& report)
{
    document.clear();
    document.setDefaultFont(ReportFont());
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    const QTextCharFormat plain;
    for (const std::string& line : report.Lines) {
        cursor.insertText(FromUtf8(line), plain);
        cursor.insertBlock(QTextBlockFormat(), plain);
    }
    for (const auto& row : report.Rows) {
        for (const GridCell& cell : row) cursor.insertText(FromUtf8(cell.Text), CellFormat(cell.Colour));
        cursor.insertBlock(QTextBlockFormat(), plain);
    }
    // Everything from here on is the protected footer block.
    const int protectedStart = cursor.position();
    const QTextCharFormat footer = FooterFormat();
    // Setting the block char format first gives the current empty block, where the footer begins,
    // the footer format as well.
    cursor.setBlockCharFormat(footer);
    cursor.insertBlock(QTextBlockFormat(), footer);
    cursor.insertBlock(QTextBlockFormat(), footer);
    cursor.insertText(FromUtf8(ReportFooter), footer);
    cursor.insertBlock(QTextBlockFormat(), footer);
    cursor.endEditBlock();
    // Clearing the stacks after the edit block means the report's construction cannot be undone
    // back into an empty document.
    document.clearUndoRedoStacks();
    document.setModified(false);
    return protectedStart;
}

void PrepareReportDocument(QTextDocument& document)
{
    document.setDefaultFont(ReportFont());
}

QByteArray ReportRtf(const FieldReport& report)
{
    QTextDocument document;
    PrepareReportDocument(document);
    WriteReportDocument(document, report);
    return WriteRtf(document);
}

} // namespace ferrano
