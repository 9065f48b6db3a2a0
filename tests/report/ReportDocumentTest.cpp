/*
 * Checks that WriteReportDocument replaces a document's text with the report's lines, its rows of
 * coloured cells and a footer. It also checks that the call returns where the protected tail
 * starts and leaves the document with no undo history, unmodified and in a fixed-pitch default
 * font.
 */
#include "report/ReportDocument.h"

#include "report/RtfWriter.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstdlib>

namespace ferrano {
namespace {

// Documents lay out text, which needs the platform's fonts.
void EnsureApplication()
{
    // These are static because the application keeps referring to argc and argv after it is
    // constructed.
    static int argc = 1;
    static char name[] = "report_tests";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance()) return;
    // An existing QT_QPA_PLATFORM is kept; otherwise the tests run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication application(argc, argv);
}

QTextCharFormat FormatAt(QTextDocument& document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1); // the format of the character before the cursor
    return cursor.charFormat();
}

TEST(ReportDocument, WritesLinesColouredCellsAndAProtectedFooter)
{
    EnsureApplication();
    FieldReport report;
    report.Lines = {"Date: today", ""};
    report.Rows = {{{"  5 ", CellColour::Blue}, {" 70 ", CellColour::Black}},
                   {{"141 ", CellColour::Red}, {"  9 ", CellColour::Blue}}};
    QTextDocument document;
    document.setPlainText(QStringLiteral("placeholder"));
    // The placeholder shows that the report replaces whatever the document held.
    const int protectedStart = WriteReportDocument(document, report);

    const QString expected = QStringLiteral("Date: today\n\n  5  70 \n141   9 \n\n\nKavro Security Systems\n");
    EXPECT_EQ(document.toPlainText(), expected);
    // The protected part starts right after the newline that ends the last row, so it takes in the
    // two blank lines as well as the footer.
    EXPECT_EQ(protectedStart, expected.indexOf(QStringLiteral("\n\n\nKavro")) + 1);
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(document.defaultFont().fixedPitch());

    EXPECT_EQ(FormatAt(document, 0).foreground().style(), Qt::NoBrush); // text lines keep the default colour
    EXPECT_EQ(FormatAt(document, 15).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(FormatAt(document, 17).foreground().color(), QColor(0, 0, 0));
    // Position 21 is the newline ending the first row, so the cursor lands at the start of the
    // next row, whose first cell is red.
    EXPECT_EQ(FormatAt(document, 21).foreground().color(), QColor(255, 0, 0));
    const QTextCharFormat footer = FormatAt(document, static_cast<int>(expected.indexOf(u'K')) + 2);
    EXPECT_TRUE(footer.fontItalic());
    EXPECT_EQ(footer.fontPointSize(), 8);
    EXPECT_TRUE(footer.property(ProtectedTextProperty).toBool());
    EXPECT_FALSE(FormatAt(document, 15).property(ProtectedTextProperty).toBool());
}

} // namespace
} // namespace ferrano
