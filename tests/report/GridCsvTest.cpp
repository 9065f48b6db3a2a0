// The grid as CSV, row by row against the grid ComputeGrid fills and the
// field the point calculation gives there.

#include "report/GridCsv.h"

#include "core/NumberText.h"
#include "support/RowName.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace ferrano::test {
namespace {

TEST(CsvField, QuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(CsvField(QStringLiteral("-12.5")), "-12.5");
    EXPECT_EQ(CsvField(QString()), "");
    EXPECT_EQ(CsvField(QStringLiteral("1,5")), "\"1,5\"");
    EXPECT_EQ(CsvField(QStringLiteral("say \"hi\"")), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField(QStringLiteral("two\nlines")), "\"two\nlines\"");
    EXPECT_EQ(CsvField(QStringLiteral("cr\r")), "\"cr\r\"");
}

struct CsvModel {
    std::string name;
    friend std::ostream& operator<<(std::ostream& out, const CsvModel& row) { return out << row.name; }
    CalcSettings settings;
};

class GridAsCsv : public testing::TestWithParam<CsvModel> {};

// Each row against the grid ComputeGrid fills and the field the point
// calculation gives there, so that the table cannot drift from either.
TEST_P(GridAsCsv, HasOneRowPerGridPointAsTheReportShowsIt)
{
    const CalcSettings& settings = GetParam().settings;
    GridResult grid;
    ComputeGrid(settings, grid);
    const QStringList lines = QString::fromUtf8(GridCsv(settings, grid)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), settings.ResultsX * settings.ResultsY + 2); // the header, the rows, "" after the last
    EXPECT_EQ(lines.front(), "x_m,y_m,field_mA_per_m,report_value");
    EXPECT_EQ(lines.back(), "");
    const GridPoints points = GridCoordinates(settings);
    const NumberLocale plain{".", ","};
    for (int row = 0; row < settings.ResultsY; ++row) {
        for (int column = 0; column < settings.ResultsX; ++column) {
            const std::size_t k = static_cast<std::size_t>(row) * settings.ResultsX + column;
            const QStringList fields = lines[static_cast<qsizetype>(k) + 1].split(u',');
            ASSERT_EQ(fields.size(), 4) << lines[static_cast<qsizetype>(k) + 1].toStdString();
            const double x = points.X[static_cast<std::size_t>(column)];
            const double y = points.Y[static_cast<std::size_t>(row)];
            EXPECT_EQ(TextToFloat(fields[0].toStdString(), plain), x);
            EXPECT_EQ(TextToFloat(fields[1].toStdString(), plain), y);
            EXPECT_EQ(TextToFloat(fields[2].toStdString(), plain),
                      ShownMilliamperes(FieldAtPoint(settings, x, y).Field));
            EXPECT_EQ(fields[3].toStdString(), std::to_string(grid.Values[k]));
        }
    }
}

std::vector<CsvModel> CsvModels()
{
    // An 8 m x 6 m room, a 17 x 13 grid over it.
    CalcSettings room;
    SetDefaults(room, "");
    room.FinalX = 8.0;
    room.FinalY = 6.0;
    room.ResultsX = 17;
    room.ResultsY = 13;
    room.Loops[0].AngularPoints = {{0, 0}, {0, 6}, {8, 6}, {8, 0}, {0, 0}};
    room.Loops[0].Current = 0.9;
    CalcSettings quadrature = room;
    quadrature.TwoLoops = true;
    quadrature.Quadrature = true;
    quadrature.Loops[1].AngularPoints = {{1, 1}, {1, 5}, {7, 5}, {7, 1}, {1, 1}};
    CalcSettings levels = room;
    levels.FieldIntensityInMaPerM = false;
    // Outside the loop the field turns negative.
    CalcSettings signedValues = room;
    signedValues.ShowNegativeValues = true;
    signedValues.StartX = -2.25;
    signedValues.FinalX = 10.25;
    return {
        {"Room", room},
        {"TwoLoopsInQuadrature", quadrature},
        {"Levels", levels},
        {"SignedValues", signedValues},
    };
}

INSTANTIATE_TEST_SUITE_P(GridCsv, GridAsCsv, testing::ValuesIn(CsvModels()), RowName<CsvModel>);

} // namespace
} // namespace ferrano::test
