#include "ui/ReportPrinting.h"

#include "support/RowName.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ferrano::test {
namespace {

std::string Describe(const QRectF& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

// The layout a print dialog may hand over, with the margins it proposes
// and the minimum its printer can print within.
struct LayoutRow {
    const char* name;
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    QPageLayout::Unit units;
    QMarginsF proposed;
    QMarginsF minimum;
    QPageLayout::Mode mode;

    friend std::ostream& operator<<(std::ostream& out, const LayoutRow& row) { return out << row.name; }
};

class WholePrintableAreaOf : public testing::TestWithParam<LayoutRow> {};

// The paint area, where the report starts and which it is laid out over,
// is the paper less the printer's minimum margins: nothing more is left
// blank, and nothing lies where the printer cannot print.
TEST_P(WholePrintableAreaOf, ThePaperChosen)
{
    const LayoutRow& row = GetParam();
    QPageLayout chosen(QPageSize(row.paper), row.orientation, row.minimum, row.units, row.minimum);
    chosen.setMode(row.mode);
    ASSERT_TRUE(chosen.setMargins(row.proposed));

    const QPageLayout used = WholePrintableArea(chosen);
    EXPECT_TRUE(used.fullRect() == chosen.fullRect()) << "paper or orientation changed: " << Describe(used.fullRect());
    EXPECT_EQ(used.units(), row.units);
    const QRectF printable = chosen.fullRect().marginsRemoved(row.minimum);
    EXPECT_TRUE(used.paintRect() == printable) << Describe(used.paintRect()) << " instead of " << Describe(printable);
}

INSTANTIATE_TEST_SUITE_P(
    ReportPrinting, WholePrintableAreaOf,
    testing::Values(LayoutRow{"PdfPrintsEverywhere", QPageSize::A4, QPageLayout::Portrait, QPageLayout::Point,
                              QMarginsF(10, 10, 10, 10), QMarginsF(0, 0, 0, 0), QPageLayout::StandardMode},
                    LayoutRow{"PrinterWithUnprintableEdges", QPageSize::Letter, QPageLayout::Landscape,
                              QPageLayout::Millimeter, QMarginsF(25, 20, 25, 20), QMarginsF(4.2, 4.2, 4.2, 12.7),
                              QPageLayout::StandardMode},
                    // The paper's own corner is outside what this printer prints.
                    LayoutRow{"FullPageProposed", QPageSize::A4, QPageLayout::Portrait, QPageLayout::Millimeter,
                              QMarginsF(0, 0, 0, 0), QMarginsF(5, 5, 5, 5), QPageLayout::FullPageMode}),
    RowName<LayoutRow>);

} // namespace
} // namespace ferrano::test
