// The built program run as a process, as a script or a CI job runs it:
// no display, a home of its own, the "C" locale unless a test says
// otherwise. What it writes is compared with what the same composition
// gives in-process.

#include "app/CommandLine.h"

#include "ExampleDesigns.h"
#include "core/Coverage.h"
#include "core/Electrics.h"
#include "core/FloatError.h"
#include "map/ElectricsPlot.h"
#include "map/InterfaceFont.h"
#include "map/MapScene.h"
#include "map/MapView.h"
#include "report/ElectricsJson.h"
#include "report/FieldReport.h"
#include "report/GridCsv.h"
#include "report/ReportDocument.h"
#include "support/FileSizeLimit.h"
#include "support/RowName.h"
#include "support/SaveFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace ferrano::test {
namespace {

using testing::HasSubstr;

struct Finished {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

class Program : public testing::Test, protected SaveFolder {
protected:
    // Runs the program with arguments; extra variables are added to (or,
    // empty, removed from) its environment.
    Finished Run(const QStringList& arguments, const std::vector<std::pair<QString, QString>>& extra = {},
                 const QString& standardOutputFile = {}) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "LANGUAGE",
                                 "LC_NUMERIC", "LC_MESSAGES"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), SettingsFolder());
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
        for (const auto& [name, value] : extra) {
            if (value.isEmpty()) environment.remove(name);
            else environment.insert(name, value);
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        if (!standardOutputFile.isEmpty()) process.setStandardOutputFile(standardOutputFile);
        process.start(QStringLiteral(FERRANO_PROGRAM), arguments);
        Finished finished;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the program did not end: " << arguments.join(u' ').toStdString();
            return finished;
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << arguments.join(u' ').toStdString();
        finished.code = process.exitCode();
        finished.out = process.readAllStandardOutput();
        finished.err = process.readAllStandardError();
        return finished;
    }

    QString SettingsFolder() const { return m_home.filePath(QStringLiteral("config")); }
    QString SettingsFile() const { return SettingsFolder() + QStringLiteral("/KavroFerrano.conf"); }

    // A design of the test's own in the save folder.
    QString SaveVariant(const QString& name, const CalcSettings& settings) const
    {
        QString path = Path(name);
        EXPECT_FALSE(SaveDesign(path, settings));
        return path;
    }

    QTemporaryDir m_home;
};

void ExpectDone(const Finished& finished)
{
    EXPECT_EQ(finished.code, 0) << finished.err.toStdString();
    EXPECT_EQ(finished.err, "");
}

// ---- What the commands write ----------------------------------------------------------

class ExampleOutput : public Program, public testing::WithParamInterface<std::string> {};

TEST_P(ExampleOutput, ReportAndGridAreWhatTheWindowComputes)
{
    const CalcSettings settings = ExampleDesign(GetParam());
    GridResult grid;
    ComputeGrid(settings, grid);

    const Finished report = Run({"--report", ExamplePath(GetParam()), "-o", Path("report.rtf")});
    ExpectDone(report);
    EXPECT_EQ(report.out, "");
    EXPECT_EQ(Contents(Path("report.rtf")),
              ReportRtf(BuildFieldReport(settings, grid, ShippedLanguage("English.lng"), PlainLocale())));

    const Finished csv = Run({"--grid-csv", ExamplePath(GetParam()), "-o", "-"});
    ExpectDone(csv);
    EXPECT_EQ(csv.out, GridCsv(settings, grid));
    EXPECT_EQ(Entries(), std::vector<std::string>{"report.rtf"});
}

INSTANTIATE_TEST_SUITE_P(
    Program, ExampleOutput, testing::Values(std::string("classroom.ferrano"), std::string("hall-quadrature.ferrano")),
    [](const testing::TestParamInfo<std::string>& info) {
        return info.param == "classroom.ferrano" ? std::string("Classroom") : std::string("HallInQuadrature");
    });

TEST_F(Program, MapIsTheExportedPictureOfTheWholeLayout)
{
    const CalcSettings settings = ExampleDesign("hall-quadrature.ferrano");
    const Finished toFile = Run({"--map", ExamplePath("hall-quadrature.ferrano"), "-o", Path("map.png")});
    ExpectDone(toFile);
    EXPECT_EQ(QImage::fromData(Contents(Path("map.png"))).size(), QSize(1600, 1200));

    // Standard output carries the same binary bytes as a file.
    const Finished piped = Run({"--map", ExamplePath("hall-quadrature.ferrano"), "-o", "-", "--size", "400x300"});
    ExpectDone(piped);
    const std::optional<CoverageFigures> figures = ComputeCoverage(settings);
    const LanguageTexts english = ShippedLanguage("English.lng");
    MapOptions options;
    options.DesignName = "hall-quadrature.ferrano";
    const MapScene scene = BuildMapScene(settings, english.Map, PlainLocale(), options, &*figures, InterfaceFont());
    EXPECT_EQ(piped.out, MapPng({400, 300}, DefaultWorld(settings), scene));
    EXPECT_TRUE(piped.out.startsWith("\x89PNG\r\n\x1a\n"));
}

// The design's floor plan is drawn under the map, which frames it with the
// loops however far beside them it lies; one that is gone leaves the map
// without it, a warning naming it and the exit code of success.
TEST_F(Program, MapShowsTheFloorPlanOrWarnsWithoutIt)
{
    QImage paper(100, 100, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).fillRect(QRect(45, 0, 10, 100), Qt::black);
    const QString plan = Path(QStringLiteral("plan.png"));
    ASSERT_TRUE(paper.save(plan, "PNG"));
    CalcSettings settings = ExampleDesign("classroom.ferrano");
    settings.Plan.Path = plan.toStdString();
    settings.Plan.MetresPerUnit = 0.1;
    settings.Plan.X = -15.0; // 10 m square, 5 m left of the room
    settings.Plan.Y = 10.0;
    const QString design = SaveVariant(QStringLiteral("planned.ferrano"), settings);
    const LanguageTexts english = ShippedLanguage("English.lng");
    const auto expected = [&](bool withPlan) {
        const std::optional<CoverageFigures> figures = ComputeCoverage(settings);
        MapOptions options;
        options.DesignName = "planned.ferrano";
        MapScene scene = BuildMapScene(settings, english.Map, PlainLocale(), options, &*figures, InterfaceFont());
        if (withPlan) scene.Plan = std::get<std::shared_ptr<const FloorPlanPicture>>(LoadFloorPlanPicture(plan));
        return MapPng({400, 300}, DesignWorld(scene), scene);
    };
    ASSERT_GT(DefaultWorld(settings).Left, -15.0) << "the plan lies partly beyond the loops' frame";

    const Finished shown = Run({"--map", design, "-o", "-", "--size", "400x300"});
    ExpectDone(shown);
    EXPECT_EQ(shown.out, expected(true));
    EXPECT_NE(shown.out, expected(false));

    ASSERT_TRUE(QFile::remove(plan));
    const Finished without = Run({"--map", design, "-o", "-", "--size", "400x300"});
    EXPECT_EQ(without.code, 0);
    EXPECT_EQ(without.err.toStdString(), "ferrano: The floor plan " + plan.toStdString()
                                             + " cannot be found. The map is drawn without the floor plan.\n");
    EXPECT_EQ(without.out, expected(false));
}

// The shipped hall finds its floor plan beside it, wherever the examples
// are installed, and the map draws it without a warning.
TEST_F(Program, TheShippedHallIsDrawnOverItsFloorPlan)
{
    const CalcSettings hall = ExampleDesign("hall-over-plan.ferrano");
    ASSERT_TRUE(hall.Plan.IsShown());
    EXPECT_EQ(QString::fromStdString(hall.Plan.Path),
              QDir::cleanPath(QFileInfo(ExamplePath("hall-plan.svg")).absoluteFilePath()));
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const FloorPlanPicture>>(
        LoadFloorPlanPicture(QString::fromStdString(hall.Plan.Path))));
    const Finished drawn = Run({"--map", ExamplePath("hall-over-plan.ferrano"), "-o", "-", "--size", "400x300"});
    ExpectDone(drawn);
    EXPECT_TRUE(drawn.err.isEmpty()) << drawn.err.toStdString();
}

// Every figure the Loop electrics window shows, with the curves its plot
// draws; numbers with their decimal point in every locale.
TEST_F(Program, ElectricsAreTheJsonOfTheFiguresAndThePlot)
{
    const CalcSettings settings = ExampleDesign("hall-quadrature.ferrano");
    const ElectricsFigures figures = ComputeElectrics(settings);
    ResponseCurves curves;
    for (const PlotCurve& curve : ElectricsCurves(settings, figures))
        curves.at(static_cast<std::size_t>(curve.Loop)) = curve.Points;

    const Finished printed = Run({"--electrics", ExamplePath("hall-quadrature.ferrano")},
                                 {{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "de_DE.UTF-8"}});
    ExpectDone(printed);
    EXPECT_EQ(printed.out, ElectricsJson(settings, figures, curves));
    const Finished toFile = Run({"--electrics", ExamplePath("hall-quadrature.ferrano"), "-o", Path("e.json")});
    ExpectDone(toFile);
    EXPECT_EQ(Contents(Path("e.json")), printed.out);

    // Both loops in quadrature, each judged against its own channel.
    const QJsonObject json = QJsonDocument::fromJson(printed.out).object();
    EXPECT_TRUE(json["hasField"].toBool());
    const QJsonArray loops = json["loops"].toArray();
    ASSERT_EQ(loops.size(), 2);
    for (const auto& entry : loops) {
        const QJsonObject loop = entry.toObject();
        EXPECT_TRUE(loop["verdict"].isObject());
        EXPECT_GT(loop["inductanceH"].toDouble(), 0.0);
        const QJsonArray curve = loop["responseCurve"].toArray();
        ASSERT_FALSE(curve.isEmpty());
        EXPECT_EQ(curve.first()["frequencyHz"].toDouble(), ResponseLowHz);
        EXPECT_DOUBLE_EQ(curve.last()["frequencyHz"].toDouble(), PlotHighHz);
    }
    EXPECT_TRUE(json["mutualInductanceH"].isDouble());
}

// No current, no field: a note where the verdict would be, and no failure.
TEST_F(Program, ElectricsWithoutFieldGiveANote)
{
    CalcSettings settings = ExampleDesign("classroom.ferrano");
    settings.Loops[0].Current = 0.0;
    const Finished finished = Run({"--electrics", SaveVariant(QStringLiteral("silent.ferrano"), settings)});
    ExpectDone(finished);
    const QJsonObject json = QJsonDocument::fromJson(finished.out).object();
    EXPECT_FALSE(json["hasField"].toBool());
    ASSERT_EQ(json["loops"].toArray().size(), 1);
    EXPECT_TRUE(json["loops"][0]["verdict"].isNull());
    EXPECT_EQ(json["loops"][0]["note"].toString(), "noField");
}

TEST_F(Program, ElectricsPdfIsTheExportedPage)
{
    const Finished toFile = Run({"--electrics-pdf", ExamplePath("hall-quadrature.ferrano"), "-o",
                                 Path("electrics.pdf")});
    ExpectDone(toFile);
    EXPECT_EQ(toFile.out, "");
    const QByteArray pdf = Contents(Path("electrics.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));

    const Finished piped = Run({"--electrics-pdf", ExamplePath("classroom.ferrano"), "-o", "-"});
    ExpectDone(piped);
    EXPECT_TRUE(piped.out.startsWith("%PDF-"));
}

// ---- Languages and locales ----------------------------------------------------------------

struct PointLanguage {
    std::string name;
    friend std::ostream& operator<<(std::ostream& out, const PointLanguage& row) { return out << row.name; }
    QStringList options;    // beside --point
    QByteArray stored;      // the settings file before the run; empty: none
    std::string chosenFile; // whose wording the answer takes
};

class PointCommand : public Program, public testing::WithParamInterface<PointLanguage> {};

TEST_P(PointCommand, SaysWhatCalculatePointSays)
{
    const PointLanguage& row = GetParam();
    if (!row.stored.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(SettingsFolder()));
        Put(SettingsFile(), row.stored);
    }
    const CalcSettings settings = ExampleDesign("classroom.ferrano");
    const Finished point = Run(QStringList{"--point", ExamplePath("classroom.ferrano")} + row.options);
    ExpectDone(point);
    EXPECT_EQ(point.out.toStdString(),
              PointFieldMessage(settings, ShippedLanguage(row.chosenFile), PlainLocale()) + '\n');
    // A command leaves the user's choice as it was.
    EXPECT_EQ(Contents(SettingsFile()), row.stored.isEmpty() ? QByteArray("(unreadable)") : row.stored);
}

std::vector<PointLanguage> PointLanguages()
{
    return {
        {"EnglishByDefault", {}, {}, "English.lng"},
        {"TheStoredChoice", {}, "[General]\nLanguage=Nederlands\n", "Nederlands.lng"},
        {"NamedOverStored", {"--language", "Deutsch"}, "[General]\nLanguage=Nederlands\n", "Deutsch.lng"},
        {"ByFileName", {"--language", "Nederlands.lng"}, {}, "Nederlands.lng"},
        {"IntoAFile", {"-o", "-", "--language", "English"}, {}, "English.lng"},
    };
}

INSTANTIATE_TEST_SUITE_P(Program, PointCommand, testing::ValuesIn(PointLanguages()), RowName<PointLanguage>);

// Qt reads the locale from the environment, installed or not: the point
// answer takes its decimal comma, the CSV never does.
TEST_F(Program, CsvKeepsItsDecimalPointInEveryLocale)
{
    CalcSettings settings = ExampleDesign("classroom.ferrano");
    settings.MeasurePointX = 4.5;
    const QString design = SaveVariant(QStringLiteral("offcentre.ferrano"), settings);
    const std::vector<std::pair<QString, QString>> german = {{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "de_DE.UTF-8"}};

    const Finished point = Run({"--point", design}, german);
    ExpectDone(point);
    EXPECT_THAT(point.out.toStdString(), HasSubstr("4,5/3"));

    const Finished inGerman = Run({"--grid-csv", design, "-o", "-"}, german);
    const Finished plain = Run({"--grid-csv", design, "-o", "-"});
    ExpectDone(inGerman);
    EXPECT_EQ(inGerman.out, plain.out);
    EXPECT_THAT(inGerman.out.toStdString(), HasSubstr("\r\n0.5,6,"));
}

// ---- Help and version ------------------------------------------------------------------------

TEST_F(Program, VersionAndHelpAnswerWithoutADesign)
{
    const Finished version = Run({"--version"});
    ExpectDone(version);
    EXPECT_EQ(version.out, "Ferrano calculation 1.1\n");

    const Finished help = Run({"--help"});
    ExpectDone(help);
    for (const char* option :
         {"--report <design>", "--grid-csv <design>", "--point <design>", "--map <design>", "--electrics <design>",
          "--electrics-pdf <design>", "-o, --output <file>", "--size <WxH>", "--language <name>", "Exit codes"})
        EXPECT_THAT(help.out.toStdString(), HasSubstr(option));
}

// ---- Refusals ----------------------------------------------------------------------------------

struct Refusal {
    std::string name;
    friend std::ostream& operator<<(std::ostream& out, const Refusal& row) { return out << row.name; }
    QStringList arguments; // "{classroom}", "{out}", "{folder}" and "{design}" are filled in
    int code;
    std::string says;
};

class RefusedRun : public Program, public testing::WithParamInterface<Refusal> {};

// One line on standard error with its exit code, nothing on standard
// output and nothing left in the output folder.
TEST_P(RefusedRun, EndsWithOneLineAndItsCode)
{
    const Refusal& row = GetParam();
    Put(Path("notjson.ferrano"), "{\"format\": ");
    QByteArray newer = WriteDesign(ExampleDesign("classroom.ferrano"));
    newer.replace("\"version\": 1", "\"version\": 7");
    Put(Path("newer.ferrano"), newer);
    ASSERT_TRUE(QDir().mkdir(Path("folder")));
    ASSERT_EQ(::mkfifo(Path("pipe.ferrano").toLocal8Bit().constData(), 0600), 0);
    CalcSettings wide = ExampleDesign("classroom.ferrano");
    wide.Loops[0].AngularPoints[2].X = std::numeric_limits<double>::max();
    Put(Path("wide.ferrano"), WriteDesign(wide));
    CalcSettings hot = ExampleDesign("classroom.ferrano");
    hot.Electrics.Loops[0].TemperatureC = 100.0;
    Put(Path("hot.ferrano"), WriteDesign(hot).replace("\"temperatureC\": \"100\"", "\"temperatureC\": \"200\""));
    CalcSettings overflowing = ExampleDesign("classroom.ferrano");
    overflowing.StartX = -1e308;
    overflowing.FinalX = 1e308;
    Put(Path("overflowing.ferrano"), WriteDesign(overflowing));
    const std::vector<std::string> before = Entries();
    QStringList arguments;
    for (QString argument : row.arguments)
        arguments << argument.replace(QStringLiteral("{classroom}"), ExamplePath("classroom.ferrano"))
                         .replace(QStringLiteral("{out}"), Path("out.rtf"))
                         .replace(QStringLiteral("{folder}"), Path("folder"))
                         .replace(QStringLiteral("{dir}"), m_directory.path() + u'/');

    const Finished finished = Run(arguments);
    EXPECT_EQ(finished.code, row.code);
    EXPECT_EQ(finished.out, "");
    EXPECT_TRUE(finished.err.startsWith("ferrano: ")) << finished.err.toStdString();
    EXPECT_EQ(finished.err.count('\n'), 1) << finished.err.toStdString();
    EXPECT_TRUE(finished.err.endsWith('\n'));
    EXPECT_THAT(finished.err.toStdString(), HasSubstr(row.says));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(QDir(Path("folder")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

std::vector<Refusal> Refusals()
{
    return {
        // Arguments.
        {"UnknownOption", {"--bogus"}, 1, "Unknown option 'bogus'."},
        {"ToolkitHelp", {"--help-all"}, 1, "Unknown option 'help-all'."},
        {"MissingDesign", {"--report"}, 1, "Missing value after '--report'."},
        {"ReportWithoutOutput", {"--report", "{classroom}"}, 1, "--report needs -o FILE, or -o - for standard output."},
        {"MapWithoutOutput", {"--map", "{classroom}"}, 1, "--map needs -o"},
        {"ElectricsPdfWithoutOutput", {"--electrics-pdf", "{classroom}"}, 1, "--electrics-pdf needs -o FILE"},
        {"ElectricsAndItsPdf",
         {"--electrics", "{classroom}", "--electrics-pdf", "{classroom}", "-o", "{out}"},
         1,
         "Give one command at a time: --report, --grid-csv, --point, --map, --electrics or --electrics-pdf."},
        {"SizeWithElectrics", {"--electrics", "{classroom}", "--size", "800x600"}, 1, "--size is for --map only."},
        {"TwoCommands",
         {"--report", "{classroom}", "--point", "{classroom}", "-o", "{out}"},
         1,
         "one command at a time"},
        {"OneCommandTwice", {"--point", "{classroom}", "--point", "{classroom}"}, 1, "one command at a time"},
        {"CommandAndADesignToOpen", {"--point", "{classroom}", "{classroom}"}, 1, "is not expected"},
        {"TwoDesignsToOpen", {"{classroom}", "{classroom}"}, 1, "Only one design"},
        {"OutputWithoutCommand", {"{classroom}", "-o", "{out}"}, 1, "-o needs one of"},
        {"EmptyOutput", {"--point", "{classroom}", "-o", ""}, 1, "-o needs a file name"},
        {"OutputTwice", {"--point", "{classroom}", "-o", "-", "-o", "{out}"}, 1, "-o is given more than once."},
        {"EmptyLanguage", {"--point", "{classroom}", "--language", ""}, 1, "--language needs the name"},
        {"SizeWithoutMap", {"--point", "{classroom}", "--size", "800x600"}, 1, "--size is for --map only."},
        {"SizeTooSmall", {"--map", "{classroom}", "-o", "{out}", "--size", "299x600"}, 1, "'299x600' is not."},
        {"SizeTooLarge", {"--map", "{classroom}", "-o", "{out}", "--size", "800x8001"}, 1, "each 300 to 8000"},
        {"SizeNotANumber", {"--map", "{classroom}", "-o", "{out}", "--size", "+800x600"}, 1, "WIDTHxHEIGHT"},
        {"SizeOverflowing", {"--map", "{classroom}", "-o", "{out}", "--size", "99999999999x600"}, 1, "WIDTHxHEIGHT"},
        {"UnknownLanguage",
         {"--point", "{classroom}", "--language", "Klingon"},
         1,
         "Unknown language 'Klingon'; the languages beside the program are: Deutsch, English, Nederlands."},
        // Designs the reader refuses: its message, in the language.
        {"MissingDesignFile", {"--point", "{dir}missing.ferrano"}, 1, "missing.ferrano cannot be read: No such file"},
        {"DesignIsAFolder", {"--point", "{folder}"}, 1, "it is a folder, a pipe or a device, not a regular file."},
        // Nobody writes to the pipe: reading it would wait for ever.
        {"DesignIsAPipe", {"--point", "{dir}pipe.ferrano"}, 1, "pipe.ferrano cannot be opened: it is a folder"},
        {"DesignValueOutOfRange",
         {"--point", "{dir}wide.ferrano"},
         1,
         R"(the value of "loops[0].angularPoints[2].x" is not allowed. It is "1.7976931348623157e+308"; a number )"
         "from -1.797693134862315e+308 to 1.797693134862315e+308 is allowed. "
         "The entry belongs to loop 1, angular point 3."},
        {"DesignNotJson", {"--point", "{dir}notjson.ferrano"}, 1, "it is not valid JSON at byte 11"},
        {"DriveOutOfRange",
         {"--electrics", "{dir}hot.ferrano"},
         1,
         R"(the value of "electrics.loops[0].temperatureC" is not allowed. It is "200"; for this entry a number )"
         "from -40 to 150 is allowed. The entry belongs to loop 1."},
        // A grid whose span is beyond the doubles: the calculation stops.
        {"ElectricsOfAnOverflowingGrid", {"--electrics", "{dir}overflowing.ferrano", "-o", "{out}"}, 2, ""},
        {"ElectricsPdfOfAnOverflowingGrid", {"--electrics-pdf", "{dir}overflowing.ferrano", "-o", "{out}"}, 2, ""},
        {"DesignOfANewerVersion", {"--report", "{dir}newer.ferrano", "-o", "{out}"}, 1, "format version 7"},
        {"DesignInGerman",
         {"--point", "{dir}missing.ferrano", "--language", "Deutsch"},
         1,
         "missing.ferrano kann nicht gelesen werden"},
        {"OutputIsTheDesign",
         {"--report", "{dir}newer.ferrano", "-o", "{dir}newer.ferrano"},
         1,
         "newer.ferrano' itself; it is not overwritten."},
        // Outputs that cannot be written, worded by the language.
        {"OutputFolderMissing", {"--report", "{classroom}", "-o", "{dir}none/report.rtf"}, 3, "Cannot save the file "},
        {"OutputIsAFolder", {"--grid-csv", "{classroom}", "-o", "{folder}"}, 3, "folder: Is a directory"},
        {"OutputInGerman",
         {"--map", "{classroom}", "-o", "{dir}none/map.png", "--language", "Deutsch"},
         3,
         "none/map.png kann nicht gespeichert werden: "},
    };
}

INSTANTIATE_TEST_SUITE_P(Program, RefusedRun, testing::ValuesIn(Refusals()), RowName<Refusal>);

// Standard output that cannot take the bytes (a full disk behind a
// redirection) is a failed write, not success.
TEST_F(Program, AFullStandardOutputIsAFailedWrite)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
    for (const QStringList& arguments : {QStringList{"--report", ExamplePath("classroom.ferrano"), "-o", "-"},
                                         QStringList{"--version"}, QStringList{"--help"}}) {
        const Finished finished = Run(arguments, {}, "/dev/full");
        EXPECT_EQ(finished.code, 3) << arguments.join(u' ').toStdString();
        EXPECT_EQ(finished.err, "ferrano: Cannot write to standard output.\n") << arguments.join(u' ').toStdString();
    }
}

// A pipe a script reads, or a device, at -o takes the bytes; replacing it
// with a plain file would leave the reader with nothing (and, as root,
// put a file in place of a device).
TEST_F(Program, APipeOrADeviceAtTheOutputIsWrittenToNotReplaced)
{
    const Finished expected = Run({"--point", ExamplePath("classroom.ferrano")});
    ExpectDone(expected);

    const QString pipe = Path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Held open for writing until the program has ended, so that the
    // reader neither waits for a writer that never comes nor sees the end
    // before the program wrote.
    const int keeper = ::open(QFile::encodeName(pipe).constData(), O_RDWR);
    ASSERT_GE(keeper, 0);
    QByteArray received;
    std::thread reader([&] {
        QFile end(pipe);
        if (end.open(QIODevice::ReadOnly)) received = end.readAll();
    });
    const Finished toPipe = Run({"--point", ExamplePath("classroom.ferrano"), "-o", pipe});
    ::close(keeper);
    reader.join();
    ExpectDone(toPipe);
    EXPECT_EQ(received, expected.out);
    EXPECT_FALSE(QFileInfo(pipe).isFile());

    // A device of our own (the null device's numbers): only root may make one.
    const QString device = Path("null");
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "a device node cannot be made here";
    ExpectDone(Run({"--report", ExamplePath("classroom.ferrano"), "-o", device}));
    EXPECT_FALSE(QFileInfo(device).isFile());
    EXPECT_EQ(QFileInfo(device).size(), 0);
}

// Without a display the window cannot start: one line like every other
// failure, with advice that holds for an installed program and for one
// run from its source tree alike.
TEST_F(Program, TheWindowWithoutADisplaySaysWhatToDo)
{
    const Finished finished = Run({});
    EXPECT_EQ(finished.code, 2);
    EXPECT_EQ(finished.out, "");
    const std::string said = finished.err.toStdString();
    EXPECT_TRUE(finished.err.startsWith("ferrano: ")) << said;
    EXPECT_EQ(finished.err.count('\n'), 1) << said;
    EXPECT_TRUE(finished.err.endsWith('\n')) << said;
    EXPECT_THAT(said, HasSubstr("xvfb-run"));
    EXPECT_THAT(said, testing::Not(HasSubstr("./run.sh")));
    // Every command the command line runs without a window, named whole:
    // "--electrics" alone would be found inside "--electrics-pdf".
    for (const QString& command : WindowlessCommandNames())
        EXPECT_THAT(said, testing::ContainsRegex(command.toStdString() + "[ ,]")) << command.toStdString();
}

// A display platform named in the environment (a login profile's) with no
// display to reach: the command still runs, on the offscreen platform.
TEST_F(Program, ANamedDisplayPlatformWithoutADisplayFallsBackToOffscreen)
{
    const Finished expected = Run({"--point", ExamplePath("classroom.ferrano")});
    for (const char* platform : {"xcb", "wayland"}) {
        const Finished finished = Run({"--point", ExamplePath("classroom.ferrano")},
                                      {{"QT_QPA_PLATFORM", QString::fromLatin1(platform)}});
        ExpectDone(finished);
        EXPECT_EQ(finished.out, expected.out) << platform;
    }
}

// A fault of the calculation ends the command with the window's words for
// it, and a file already at the output stays as it was.
TEST_F(Program, AFaultKeepsTheFileThatWasThere)
{
    // Measure height 0 puts the grid's corner points on the wires.
    CalcSettings settings = ExampleDesign("classroom.ferrano");
    settings.Loops[0].MeasureHeight = 0.0;
    settings.MeasurePointX = 0.0;
    const QString design = SaveVariant(QStringLiteral("onthewire.ferrano"), settings);
    std::string gridFault;
    try {
        GridResult grid;
        ComputeGrid(settings, grid);
    } catch (const FloatError& error) {
        gridFault = error.what();
    }
    ASSERT_EQ(gridFault, "Invalid floating point operation");
    Put(Path("out.rtf"), "the report of yesterday");

    for (const QStringList& command : {QStringList{"--report", design, "-o", Path("out.rtf")},
                                       QStringList{"--grid-csv", design, "-o", Path("out.rtf")},
                                       QStringList{"--point", design, "-o", Path("out.rtf")}}) {
        const Finished finished = Run(command);
        EXPECT_EQ(finished.code, 2) << command.constFirst().toStdString();
        EXPECT_EQ(finished.err.toStdString(), "ferrano: " + gridFault + '\n');
    }
    EXPECT_EQ(Contents(Path("out.rtf")), "the report of yesterday");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"onthewire.ferrano", "out.rtf"}));
}

// A write stopped part-way (a full disk) leaves the old file and nothing
// beside it; a write that succeeds replaces it.
TEST_F(Program, AWriteCutShortKeepsTheFileThatWasThere)
{
    Put(Path("map.png"), "the map of yesterday");
    {
        const FileSizeLimit limit(4096); // the child inherits it
        if (!limit.Active()) GTEST_SKIP() << "no file-size limit here";
        const Finished finished = Run({"--map", ExamplePath("classroom.ferrano"), "-o", Path("map.png")});
        EXPECT_EQ(finished.code, 3);
        EXPECT_THAT(finished.err.toStdString(), HasSubstr("File too large"));
    }
    EXPECT_EQ(Contents(Path("map.png")), "the map of yesterday");
    EXPECT_EQ(Entries(), std::vector<std::string>{"map.png"});

    ExpectDone(Run({"--map", ExamplePath("classroom.ferrano"), "-o", Path("map.png"), "--size", "300x300"}));
    EXPECT_EQ(QImage::fromData(Contents(Path("map.png"))).size(), QSize(300, 300));
}

} // namespace
} // namespace ferrano::test
