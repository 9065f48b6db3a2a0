#include "app/CommandLine.h"

#include "ExampleDesigns.h"
#include "core/FieldComputation.h"
#include "core/NumberText.h"
#include "support/RowName.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <cstdio>
#include <ostream>
#include <set>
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
        {"ElectricsWithoutOutput", {"--electrics", "a.ferrano"}, Command::Electrics, "a.ferrano", {}, {}},
        {"ElectricsPdfToAFile",
         {"--electrics-pdf", "a.ferrano", "-o", "e.pdf"},
         Command::ElectricsPdf,
         "a.ferrano",
         "e.pdf",
         {}},
        {"HelpBeforeAnythingElse", {"--report", "a.ferrano", "--help"}, Command::Help, {}, {}, {}},
        {"ShortHelp", {"-?"}, Command::Help, {}, {}, {}},
        {"Version", {"-v"}, Command::Version, {}, {}, {}},
    };
}

INSTANTIATE_TEST_SUITE_P(CommandLine, AcceptedCommandLine, testing::ValuesIn(AcceptedRows()), RowName<Accepted>);

// The names said to need no display are the parser's own: each runs its
// command without a window, and together they are every such command the
// table above accepts.
TEST(CommandLine, TheCommandsNamedWithoutAWindowAreTheOnesItRuns)
{
    std::set<Command> named;
    for (const QString& name : WindowlessCommandNames()) {
        const ParsedCommandLine parsed = ParseCommandLine({QStringLiteral("ferrano"), name, QStringLiteral("a.ferrano"),
                                                           QStringLiteral("-o"), QStringLiteral("out")});
        ASSERT_TRUE(parsed.Run) << name.toStdString() << ": " << parsed.Error.toStdString();
        EXPECT_TRUE(RunsWithoutWindow(parsed.Run->Kind)) << name.toStdString();
        named.insert(parsed.Run->Kind);
    }
    std::set<Command> accepted;
    for (const Accepted& row : AcceptedRows())
        if (RunsWithoutWindow(row.kind) && row.kind != Command::Help && row.kind != Command::Version)
            accepted.insert(row.kind);
    EXPECT_EQ(named, accepted);
    EXPECT_EQ(named.size(), static_cast<std::size_t>(WindowlessCommandNames().size())); // none named twice
}

// ---- Failures -------------------------------------------------------------------------

// A pattern of the language that does not fit its values: the words the
// window's error box shows, naming the language file and the text's key.
TEST(CommandOutput, APatternThatDoesNotFitNamesTheLanguageFileAndTheKey)
{
    const QTemporaryDir languages;
    const QString file = languages.filePath(QStringLiteral("English.lng"));
    {
        QFile broken(file);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("[LANGUAGE]\nlanguagename=English\n[FIELDPOINTFORM]\nfieldintensity=%g/%g: %g mA/m at %g m\n");
    }
    Invocation point;
    point.Kind = Command::Point;
    point.Design = ExamplePath("classroom.ferrano");
    const CommandOutcome outcome = ProduceOutput(point, {languages.path().toStdString(), "English"});
    EXPECT_EQ(outcome.Code, ExitCode::CalculationFault);
    EXPECT_EQ(outcome.Diagnostic.toStdString(),
              "In the language file " + file.toStdString()
                  + ", the text [FIELDPOINTFORM] fieldintensity does not fit its values: No argument for format '%g'");
}

// A design whose plan's path holds a NUL (and an escape sequence), with
// a picture at the path's part before the NUL: the warning printed on the
// error stream names the whole path, written out, and why it was left out;
// the map is made all the same.
TEST(CommandOutput, APlanPathHoldingANulIsWarnedOfWhole)
{
    const QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("plan.png"));
    QImage paper(8, 8, QImage::Format_RGB32);
    paper.fill(Qt::white);
    ASSERT_TRUE(paper.save(picture, "PNG"));
    CalcSettings settings = ExampleDesign("classroom.ferrano");
    settings.Plan.Path = picture.toStdString() + std::string("\0\x1B[2J.png", 9);
    const QString design = folder.filePath(QStringLiteral("nul.ferrano"));
    {
        QFile file(design);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WriteDesign(settings));
    }
    ASSERT_EQ(LoadDesign(design).Settings->Plan.Path, settings.Plan.Path);
    Invocation map;
    map.Kind = Command::Map;
    map.Design = design;
    map.MapSize = {300, 200};
    map.Output = folder.filePath(QStringLiteral("map.png"));
    std::FILE* output = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    const int code = RunWithoutWindow(map, {FERRANO_LANGUAGES_DIR, "English"}, output, errors);
    std::string printed(4096, '\0');
    std::rewind(errors);
    printed.resize(std::fread(printed.data(), 1, printed.size(), errors));
    std::fclose(output);
    std::fclose(errors);
    EXPECT_EQ(code, static_cast<int>(ExitCode::Done));
    EXPECT_EQ(printed, "ferrano: The floor plan's path " + picture.toStdString()
                           + "\\x00\\x1B[2J.png holds a NUL character, which no file name may hold. The map is "
                             "drawn without the floor plan.\n");
    EXPECT_TRUE(QFileInfo::exists(map.Output));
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
