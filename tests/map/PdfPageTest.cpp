// The one A4 PDF page every PDF export is set up by: one page, in the
// orientation asked for, painted in its printable area, with its title.

#include "map/PdfPage.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string_view>

namespace ferrano {
namespace {

struct OrientationCase {
    const char* Name;
    QPageLayout::Orientation Orientation;
    QSizeF Printable; // A4 less 12 mm margins, at 300 dpi
    const char* MediaBox;
};

class PdfPageOrientation : public testing::TestWithParam<OrientationCase> {};

TEST_P(PdfPageOrientation, PaintsOnePageOfA4InsideTheMargins)
{
    const OrientationCase& row = GetParam();
    QRectF painted;
    int calls = 0;
    const QByteArray pdf = OnePagePdf(QStringLiteral("Field map"), row.Orientation,
                                      [&](QPainter& painter, const QRectF& page) {
                                          ++calls;
                                          painted = page;
                                          painter.fillRect(page, Qt::black);
                                      });
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1) << "pages";
    EXPECT_TRUE(pdf.contains(row.MediaBox)) << "not A4 in this orientation";
    EXPECT_EQ(painted.topLeft(), QPointF(0, 0));
    EXPECT_NEAR(painted.width(), row.Printable.width(), 2.0);
    EXPECT_NEAR(painted.height(), row.Printable.height(), 2.0);
    // The title is stored in UTF-16, big-endian, byte order mark first.
    QByteArray title("/Title (\xFE\xFF");
    for (const char letter : std::string_view("Field map")) title.append('\0').append(letter);
    EXPECT_TRUE(pdf.contains(title)) << "title";
}

INSTANTIATE_TEST_SUITE_P(
    PdfPage, PdfPageOrientation,
    testing::Values(
        OrientationCase{"Portrait", QPageLayout::Portrait, {2197, 3224}, "/MediaBox [0 0 595.000000 842.000000]"},
        OrientationCase{"Landscape", QPageLayout::Landscape, {3224, 2197}, "/MediaBox [0 0 842.000000 595.000000]"}),
    [](const testing::TestParamInfo<OrientationCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace ferrano
