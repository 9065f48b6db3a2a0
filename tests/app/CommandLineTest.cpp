#include "app/CommandLine.h"

#include "ExampleDesigns.h"
#include "core/FieldComputation.h"
#include "core/NumberText.h"
#include "support/RowName.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <vector>

namespace ferrano::test {
namespace {

// ---- Parsing what is accepted ------------------------------------------------------

struct Accepted {
    std::string name;
    friend std::ostream& operator<<(std::ostream& out, const Accepted& row) { return out << row.name; }
    QStringList arguments;
    Command kind;
    QString design;
    QString output;
    QString language;
    QSize size = DefaultExportSize;
};

class AcceptedCommandLine : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedCommandLine, SaysWhatToRun)
{
    const Accepted& row = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(QStringList{QStringLiteral("ferrano")} + row.arguments);
    ASSERT_TRUE(parsed.Run) << parsed.Error.toStdString();
    EXPECT_EQ(parsed.Run->Kind, row.kind);
    EXPECT_EQ(parsed.Run->Design, row.design);
    EXPECT_EQ(parsed.Run->Output, row.output);
    EXPECT_EQ(parsed.Run->Language, row.language);
    EXPECT_EQ(parsed.Run->MapSize, row.size);
}

std::vector<Accepted> AcceptedRows()
{
    return {
        {"NoArguments", {}, Command::Window, {}, {}, {}},
        {"DesignForTheWindow", {"hall.ferrano"}, Command::Window, "hall.ferrano", {}, {}},
        {"WindowInALanguage",
         {"--language", "Deutsch", "hall.ferrano"},
         Command::Window,
         "hall.ferrano",
         {},
         "Deutsch"},
        {"ReportToAFile", {"--report", "a.ferrano", "-o", "r.rtf"}, Command::Report, "a.ferrano", "r.rtf", {}},
        {"GridToStandardOutput", {"--grid-csv", "a.ferrano", "-o", "-"}, Command::GridCsv, "a.ferrano", "-", {}},
        {"PointWithoutOutput",
         {"--point", "a.ferrano", "--language", "English"},
         Command::Point,
         "a.ferrano",
         {},
         "English"},
        {"MapOfTheDefaultSize", {"--map", "a.ferrano", "--output", "m.png"}, Command::Map, "a.ferrano", "m.png", {}},
        {"MapOfTheSmallestSize",
         {"--map", "a.ferrano", "-o", "m.png", "--size", "300x8000"},
         Command::Map,
         "a.ferrano",
         "m.png",
         {},
         {300, 8000}},
        {"HelpBeforeAnythingElse", {"--report", "a.ferrano", "--help"}, Command::Help, {}, {}, {}},
        {"ShortHelp", {"-?"}, Command::Help, {}, {}, {}},
        {"Version", {"-v"}, Command::Version, {}, {}, {}},
    };
}

INSTANTIATE_TEST_SUITE_P(CommandLine, AcceptedCommandLine, testing::ValuesIn(AcceptedRows()), RowName<Accepted>);

// ---- The grid as CSV ----------------------------------------------------------------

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
    for (int row = 0; row < settings.ResultsY; ++row) {
        for (int column = 0; column < settings.ResultsX; ++column) {
            const std::size_t k = static_cast<std::size_t>(row) * settings.ResultsX + column;
            const QStringList fields = lines[static_cast<qsizetype>(k) + 1].split(u',');
            ASSERT_EQ(fields.size(), 4) << lines[static_cast<qsizetype>(k) + 1].toStdString();
            const double x = points.X[static_cast<std::size_t>(column)];
            const double y = points.Y[static_cast<std::size_t>(row)];
            EXPECT_EQ(TextToFloat(fields[0].toStdString(), PlainLocale()), x);
            EXPECT_EQ(TextToFloat(fields[1].toStdString(), PlainLocale()), y);
            EXPECT_EQ(TextToFloat(fields[2].toStdString(), PlainLocale()),
                      ShownMilliamperes(FieldAtPoint(settings, x, y).Field));
            EXPECT_EQ(fields[3].toStdString(), std::to_string(grid.Values[k]));
        }
    }
}

std::vector<CsvModel> CsvModels()
{
    CalcSettings levels = ExampleDesign("classroom.ferrano");
    levels.FieldIntensityInMaPerM = false;
    // Outside the loop the field turns negative.
    CalcSettings signedValues = ExampleDesign("classroom.ferrano");
    signedValues.ShowNegativeValues = true;
    signedValues.StartX = -2.25;
    signedValues.FinalX = 10.25;
    return {
        {"Classroom", ExampleDesign("classroom.ferrano")},
        {"HallInQuadrature", ExampleDesign("hall-quadrature.ferrano")},
        {"Levels", levels},
        {"SignedValues", signedValues},
    };
}

INSTANTIATE_TEST_SUITE_P(CommandLine, GridAsCsv, testing::ValuesIn(CsvModels()), RowName<CsvModel>);

// ---- Languages ------------------------------------------------------------------------

struct LanguageRow {
    std::string name;
    friend std::ostream& operator<<(std::ostream& out, const LanguageRow& row) { return out << row.name; }
    QString requested;
    std::string stored;
    std::string chosen; // empty: refused
};

class CommandLanguageChoice : public testing::TestWithParam<LanguageRow> {};

TEST_P(CommandLanguageChoice, TakesTheNamedOrTheStoredLanguage)
{
    const LanguageRow& row = GetParam();
    const CommandLanguage language = ChooseCommandLanguage(FERRANO_LANGUAGES_DIR, row.requested, row.stored);
    if (row.chosen.empty()) {
        EXPECT_FALSE(language.Texts);
        EXPECT_EQ(language.Error.toStdString(),
                  "Unknown language '" + row.requested.toStdString()
                      + "'; the languages beside the program are: Deutsch, English, Nederlands.");
        return;
    }
    ASSERT_TRUE(language.Texts) << language.Error.toStdString();
    EXPECT_EQ(language.Name, row.chosen);
    EXPECT_EQ(language.Texts->TextTable, ShippedLanguage(row.chosen + ".lng").TextTable);
}

std::vector<LanguageRow> LanguageRows()
{
    return {
        {"ByMenuName", "Nederlands", "English", "Nederlands"},
        {"ByFileName", "Deutsch.lng", "", "Deutsch"},
        {"ByFileNameWithoutExtension", "Deutsch", "", "Deutsch"},
        {"StoredWhenNoneNamed", "", "Nederlands", "Nederlands"},
        {"EnglishWhenNothingStored", "", "", "English"},
        {"UnknownName", "Klingon", "Deutsch", ""},
        {"NamesAreExact", "deutsch", "", ""},
    };
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLanguageChoice, testing::ValuesIn(LanguageRows()), RowName<LanguageRow>);

TEST(CommandLanguage, WithoutLanguageFilesNothingRuns)
{
    const QTemporaryDir empty;
    const CommandLanguage language = ChooseCommandLanguage(empty.path().toStdString(), {}, "English");
    EXPECT_FALSE(language.Texts);
    EXPECT_EQ(language.Error, "No language files found.");
}

// ---- The examples ------------------------------------------------------------------------

// Written by the program's own design writer: they read back and write out
// byte for byte as they are, so they open in the window exactly as shipped.
TEST(ExampleDesigns, AreTheProgramsOwnDesignFiles)
{
    for (const char* name : {"classroom.ferrano", "hall-quadrature.ferrano"}) {
        QFile file(ExamplePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        const DesignReadResult read = ReadDesign(bytes);
        ASSERT_TRUE(read.Settings) << name;
        EXPECT_EQ(WriteDesign(*read.Settings), bytes) << name;
        // Laid out for about 100 mA/m in the middle of the room.
        const double middle = ShownMilliamperes(
            FieldAtPoint(*read.Settings, read.Settings->MeasurePointX, read.Settings->MeasurePointY).Field);
        EXPECT_NEAR(middle, 100.0, 10.0) << name;
    }
}

} // namespace
} // namespace ferrano::test
