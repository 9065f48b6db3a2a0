/*
 * Reads the program's command line into an Invocation and runs the commands that need no window.
 * ParseCommandLine lets Qt parse the arguments against a Parser. ReadInvocation then checks them
 * in a fixed order, and the first error found is the one refused. ProduceOutput turns a windowless
 * Invocation into bytes: it refuses an -o that names the design itself, chooses the language,
 * loads the design and dispatches on Kind. DeliverOutput writes those bytes, and RunWithoutWindow
 * chains the two, printing a warning or diagnostic to the stream it is given. The CommandOptions
 * table feeds parsing, error wording and WindowlessCommandNames alike, so the command names stay
 * the same in all three.
 */
#include "app/CommandLine.h"

#include "core/Coverage.h"
#include "core/Electrics.h"
#include "core/NumberText.h"
#include "core/ProductInfo.h"
#include "design/DesignFile.h"
#include "design/DesignMessages.h"
#include "files/FileNames.h"
#include "lang/FailureMessage.h"
#include "lang/LanguageScan.h"
#include "lang/TextConversion.h"
#include "lang/UserLocale.h"
#include "map/ElectricsPage.h"
#include "map/FloorPlanWording.h"
#include "map/InterfaceFont.h"
#include "map/MapScene.h"
#include "map/MapView.h"
#include "report/ElectricsJson.h"
#include "report/FieldReport.h"
#include "report/GridCsv.h"
#include "report/ReportDocument.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <exception>
#include <stdexcept>
#include <utility>

namespace ferrano {

namespace {

// The options in the order --help lists them.
struct Options {
    // Each command option takes its design as its value, so a command and its design come as one
    // pair, such as --report hall.ferrano; the third argument only names the value in --help.
    QCommandLineOption Report{QStringLiteral("report"),
                              QStringLiteral("Writes the field report of <design> as RTF: the report Calculate field "
                                             "shows, as its Save As writes it. Needs -o."),
                              QStringLiteral("design")};
    QCommandLineOption GridCsv{QStringLiteral("grid-csv"),
                               QStringLiteral("Writes the grid of <design> as CSV: x_m, y_m, field_mA_per_m, "
                                              "report_value, one row per grid point. Needs -o."),
                               QStringLiteral("design")};
    QCommandLineOption Point{QStringLiteral("point"),
                             QStringLiteral("Prints the field at the measure point of <design>, as Calculate point "
                                            "says it; to standard output unless -o names a file."),
                             QStringLiteral("design")};
    QCommandLineOption Map{QStringLiteral("map"),
                           QStringLiteral("Writes the field map of <design> as a PNG with its legend and figures, as "
                                          "the map window exports it. Needs -o."),
                           QStringLiteral("design")};
    QCommandLineOption Electrics{
        QStringLiteral("electrics"),
        QStringLiteral("Writes every figure of the loops' electrics of <design> as JSON: resistance, inductance, "
                       "impedance, design current, voltage and headroom at each frequency, and the verdict on the "
                       "amplifier; to standard output unless -o names a file."),
        QStringLiteral("design")};
    QCommandLineOption ElectricsPdf{
        QStringLiteral("electrics-pdf"),
        QStringLiteral("Writes the loops' electrics of <design> as a PDF page, as the "
                       "Loop electrics window exports it. Needs -o."),
        QStringLiteral("design")};
    // The short name comes first, so OptionName gives "-o" for this option in every message.
    QCommandLineOption Output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("Where the command writes: a file, written whole or not at all, or - for "
                                             "standard output."),
                              QStringLiteral("file")};
    // Read by ParseSize; when absent, Invocation keeps its DefaultExportSize.
    QCommandLineOption Size{QStringLiteral("size"),
                            QStringLiteral("The size of --map's picture in pixels, each side 300 to 8000 "
                                           "(default 1600x1200)."),
                            QStringLiteral("WxH")};
    QCommandLineOption Language{
        QStringLiteral("language"),
        QStringLiteral("The language of the report and messages: a language file beside the "
                       "program, by its name in the Language menu (default: the last one "
                       "chosen)."),
        QStringLiteral("name")};
};

// Points into an Options object, so it is valid only while that Options lives.
struct CommandOption {
    const QCommandLineOption* Option;
    Command Kind;
};

// The order here is the order --help lists the commands, because the Parser constructor adds them
// from this table, and it is also the order of every list of names in messages.
std::array<CommandOption, 6> CommandOptions(const Options& options)
{
    return {{{&options.Report, Command::Report},
             {&options.GridCsv, Command::GridCsv},
             {&options.Point, Command::Point},
             {&options.Map, Command::Map},
             {&options.Electrics, Command::Electrics},
             {&options.ElectricsPdf, Command::ElectricsPdf}}};
}

// The commands whose text is of use on a terminal: they print to standard
// output unless -o names a file.
bool PrintsWithoutOutput(Command command)
{
    // Every other command refuses to run without -o, in ReadOutput.
    return command == Command::Point || command == Command::Electrics;
}

// Built afresh by each caller; Help and Version are kept as fields so ParseCommandLine can ask
// isSet on them.
struct Parser {
    QCommandLineParser Parse;
    Options Known;
    QCommandLineOption Help;
    QCommandLineOption Version;

    // Qt's own help option would offer --help-all, the toolkit's options,
    // which this command line does not take.
    Parser()
        : Help({QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help")},
               QStringLiteral("Displays this help.")),
          Version({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Displays the version."))
    {
        // Added first, so --help lists them ahead of the commands.
        Parse.addOption(Help);
        Parse.addOption(Version);
        Parse.setApplicationDescription(FromUtf8(ProgramName)
                                        + QStringLiteral(": the field of induction loops.\nWithout a command the "
                                                         "window starts, with <design> "
                                                         "open when one is named."));
        // The six commands, in table order, then the three value options, so --help shows them in
        // that order.
        for (const CommandOption& command : CommandOptions(Known)) Parse.addOption(*command.Option);
        for (const QCommandLineOption* option : {&Known.Output, &Known.Size, &Known.Language}) Parse.addOption(*option);
        // At most one positional is accepted later, and only when no command is given; Qt itself
        // takes any number.
        Parse.addPositionalArgument(QStringLiteral("design"), QStringLiteral("A design file to open in the window."),
                                    QStringLiteral("[design]"));
    }
};

// No Invocation, only the one-line reason.
ParsedCommandLine Refuse(const QString& error)
{
    return {std::nullopt, error};
}

// A value that may be given once only; the second would silently win.
bool GivenMoreThanOnce(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    // values holds one entry per occurrence: "-o a -o b" gives two, where value would quietly
    // return "b".
    return parser.values(option).size() > 1;
}

std::optional<QSize> ParseSize(const QString& text)
{
    // One to five digits, a lowercase x, then one to five digits, and nothing around them:
    // "1600X1200", " 800x600" and "800x" do not match.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    // At most five digits each: toInt cannot overflow, only the range is left.
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    // "99999x600" matches the pattern but fails here on its width, so only the range check refuses
    // it.
    const auto inRange = [](int side) { return side >= SmallestExportSide && side <= LargestExportSide; };
    if (!inRange(size.width()) || !inRange(size.height())) return std::nullopt;
    return size;
}

// As a user would type it: "-o", "--size".
QString OptionName(const QCommandLineOption& option)
{
    // The first name decides: "o" is one letter and becomes "-o", while "size" becomes "--size".
    const QString name = option.names().constFirst();
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The commands as a user would type them, in the order --help lists them.
QStringList CommandOptionNames(const Options& options)
{
    QStringList names;
    for (const CommandOption& command : CommandOptions(options)) names << OptionName(*command.Option);
    return names;
}

// "--report, --grid-csv ... or --map", with the word given before the last.
QString JoinedNames(QStringList names, const QString& beforeLast)
{
    // names must not be empty. For the six commands this gives "--report, --grid-csv, --point,
    // --map, --electrics or --electrics-pdf".
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + u' ' + beforeLast + u' ' + last;
}

QString CommandNames(const Options& options)
{
    return JoinedNames(CommandOptionNames(options), QStringLiteral("or"));
}

// The command named on the command line, if any; an error when more than one.
std::optional<QString> ReadCommand(const QCommandLineParser& parser, const Options& options, Invocation& run)
{
    // Counts occurrences, not distinct commands, so "--report a --report b" is refused as well.
    // When only one is given, Kind and Design are that command's.
    int given = 0;
    for (const CommandOption& command : CommandOptions(options)) {
        const QStringList designs = parser.values(*command.Option);
        if (designs.isEmpty()) continue;
        given += static_cast<int>(designs.size());
        run.Kind = command.Kind;
        run.Design = designs.constFirst();
    }
    if (given > 1) return QStringLiteral("Give one command at a time: %1.").arg(CommandNames(options));
    return std::nullopt;
}

std::optional<QString> ReadDesignToOpen(const QCommandLineParser& parser, Invocation& run)
{
    // Must run after ReadCommand, since it tests the Kind set there.
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return std::nullopt;
    // "ferrano --report a b" ends up here: b is a positional beside a command.
    if (RunsWithoutWindow(run.Kind))
        return QStringLiteral("'%1' is not expected: a command takes its design as its own value, and opens no "
                              "window.")
            .arg(positional.constFirst());
    // With no command, a single positional becomes the design the window opens.
    if (positional.size() > 1) return QStringLiteral("Only one design can be opened at a time.");
    run.Design = positional.constFirst();
    return std::nullopt;
}

std::optional<QString> ReadOutput(const QCommandLineParser& parser, const Options& options, Invocation& run)
{
    if (parser.isSet(options.Output)) {
        // Kind is still Window here, so -o without a command is refused by name.
        if (!RunsWithoutWindow(run.Kind)) return QStringLiteral("-o needs one of %1.").arg(CommandNames(options));
        run.Output = parser.value(options.Output);
        // Catches an explicitly empty value, such as -o "".
        if (run.Output.isEmpty()) return QStringLiteral("-o needs a file name, or - for standard output.");
        return std::nullopt;
    }
    // A report, a table or a picture on a terminal is of no use; a script
    // says where it goes.
    for (const CommandOption& command : CommandOptions(options))
        if (command.Kind == run.Kind && !PrintsWithoutOutput(run.Kind))
            return OptionName(*command.Option) + QStringLiteral(" needs -o FILE, or -o - for standard output.");
    return std::nullopt;
}

std::optional<QString> ReadSize(const QCommandLineParser& parser, const Options& options, Invocation& run)
{
    if (!parser.isSet(options.Size)) return std::nullopt;
    // Checked before the value, so a well-formed size given without --map is refused for the
    // option, not its text.
    if (run.Kind != Command::Map) return QStringLiteral("--size is for --map only.");
    const std::optional<QSize> size = ParseSize(parser.value(options.Size));
    if (!size)
        return QStringLiteral("--size takes WIDTHxHEIGHT in pixels, each 300 to 8000, such as 1600x1200; '%1' is not.")
            .arg(parser.value(options.Size));
    // Only reached for --map with both sides in range; otherwise MapSize keeps its default.
    run.MapSize = *size;
    return std::nullopt;
}

std::optional<QString> ReadLanguageName(const QCommandLineParser& parser, const Options& options, Invocation& run)
{
    if (!parser.isSet(options.Language)) return std::nullopt;
    // An empty value here would otherwise read as "no language given", so it is refused instead.
    run.Language = parser.value(options.Language);
    if (run.Language.isEmpty()) return QStringLiteral("--language needs the name of a language.");
    return std::nullopt;
}

// Everything but help and version, in the order the errors are reported.
std::optional<QString> ReadInvocation(const QCommandLineParser& parser, const Options& options, Invocation& run)
{
    // ReadDesignToOpen, ReadOutput and ReadSize all test the Kind that ReadCommand sets, so it
    // must come first.
    if (std::optional<QString> error = ReadCommand(parser, options, run)) return error;
    if (std::optional<QString> error = ReadDesignToOpen(parser, run)) return error;
    // Repeats are refused before any value is read, because value() would return the last of them.
    for (const QCommandLineOption* once : {&options.Output, &options.Size, &options.Language})
        if (GivenMoreThanOnce(parser, *once)) return OptionName(*once) + QStringLiteral(" is given more than once.");
    if (std::optional<QString> error = ReadOutput(parser, options, run)) return error;
    if (std::optional<QString> error = ReadSize(parser, options, run)) return error;
    return ReadLanguageName(parser, options, run);
}

// Diagnostics go to a terminal or a log one line each.
QString OneLine(QString text)
{
    // Each CR and LF becomes a space, so a two-line error counts as one line with two spaces.
    return text.replace(u'\r', u' ').replace(u'\n', u' ');
}

CommandOutcome Failure(ExitCode code, const QString& message)
{
    // No output, no language and no warning: RunWithoutWindow prints only the diagnostic.
    return {code, {}, OneLine(message), std::nullopt, {}};
}

QString Quoted(const QString& path)
{
    // Native separators, so on Windows "C:/a/b" is shown as 'C:\a\b'.
    return u'\'' + QDir::toNativeSeparators(path) + u'\'';
}

// A slip of the keyboard must not turn a design into its own report.
bool WouldOverwriteTheDesign(const Invocation& invocation)
{
    // "-" is standard output, never a file on disk.
    if (invocation.Output == QLatin1String(StandardOutputName)) return false;
    // canonicalFilePath is empty for a file that does not exist yet, so a new output never
    // matches; relative paths or links to the existing design still do.
    const QString output = QFileInfo(invocation.Output).canonicalFilePath();
    return !output.isEmpty() && output == QFileInfo(invocation.Design).canonicalFilePath();
}

QByteArray ReportOutput(const CalcSettings& settings, const LanguageTexts& texts)
{
    GridResult grid;
    // ComputeGrid fills grid in place; the report is built from this filled grid.
    ComputeGrid(settings, grid);
    return ReportRtf(BuildFieldReport(settings, grid, texts, CurrentNumberLocale()));
}

QByteArray GridCsvOutput(const CalcSettings& settings)
{
    GridResult grid;
    ComputeGrid(settings, grid);
    return GridCsv(settings, grid);
}

QByteArray PointOutput(const CalcSettings& settings, const LanguageTexts& texts)
{
    // The trailing newline ends the message as one terminal line.
    return QByteArray::fromStdString(PointFieldMessage(settings, texts, CurrentNumberLocale()) + '\n');
}

// The design's floor plan for its map, or none: without a plan, or with one
// that cannot be read, which warning then names.
std::shared_ptr<const FloorPlanPicture> MapFloorPlan(const CalcSettings& settings, const LanguageTexts& texts,
                                                     QString& warning)
{
    // A plan that is not shown is simply left out, with no warning.
    if (!settings.Plan.IsShown()) return nullptr;
    const QString path = FromUtf8(settings.Plan.Path);
    const FloorPlanLoad load = LoadFloorPlanPicture(path);
    // LoadFloorPlanPicture yields either the picture or the problem that stopped it.
    if (const auto* picture = std::get_if<std::shared_ptr<const FloorPlanPicture>>(&load)) return *picture;
    const FloorPlanTexts& words = texts.FloorPlan;
    // The problem's own words, then the note that the map is drawn without the plan.
    warning = FromUtf8(FloorPlanProblemMessage(std::get<FloorPlanProblem>(load), path, words, CurrentNumberLocale())
                       + ' ' + words.MapWithout);
    return nullptr;
}

// The picture the map window exports with the whole layout in view, over
// the design's floor plan.
QByteArray MapOutput(const CalcSettings& settings, const LanguageTexts& texts, QSize size, const QString& design,
                     QString& warning)
{
    // With no figures, the scene gets a null pointer in their place.
    const std::optional<CoverageFigures> figures = MapFigures(settings);
    MapOptions options;
    options.DesignName = ToUtf8(QFileInfo(design).fileName());
    MapScene scene = BuildMapScene(settings, texts.Map, CurrentNumberLocale(), options, figures ? &*figures : nullptr,
                                   InterfaceFont());
    // Set after the scene is built, so a plan that cannot be read only costs the picture its
    // background.
    scene.Plan = MapFloorPlan(settings, texts, warning);
    QByteArray bytes = MapPng(size, DesignWorld(scene), scene);
    // Thrown rather than returned, so ProduceOutput reports it as a calculation fault with exit
    // code 2.
    if (bytes.isEmpty()) throw std::runtime_error("The picture could not be made.");
    return bytes;
}

// Every figure of the electrics, with the response curves the plot draws.
QByteArray ElectricsOutput(const CalcSettings& settings)
{
    const ElectricsFigures figures = ComputeElectrics(settings);
    ResponseCurves curves;
    // Each curve goes into the slot of its own loop, whatever order ElectricsCurves returns them
    // in.
    for (const PlotCurve& curve : ElectricsCurves(settings, figures))
        curves.at(static_cast<std::size_t>(curve.Loop)) = curve.Points;
    return ElectricsJson(settings, figures, curves);
}

// The page the Loop electrics window exports, titled with the design's file name.
QByteArray ElectricsPdfOutput(const CalcSettings& settings, const LanguageTexts& texts, const QString& design)
{
    // The page title takes only the file name: "/x/hall.ferrano" gives "hall.ferrano".
    QByteArray bytes = ElectricsPdfForDesign(settings, texts, CurrentNumberLocale(),
                                             ToUtf8(QFileInfo(design).fileName()));
    // Thrown like the map's failure, so it too ends as CalculationFault.
    if (bytes.isEmpty()) throw std::runtime_error("The PDF could not be made.");
    return bytes;
}

// The command's bytes; warning names what it had to leave out.
QByteArray CommandOutput(const Invocation& invocation, const CalcSettings& settings, const LanguageTexts& texts,
                         QString& warning)
{
    // Window, Help and Version have no bytes of their own, so they yield an empty array.
    switch (invocation.Kind) {
    case Command::Report: return ReportOutput(settings, texts);
    case Command::GridCsv: return GridCsvOutput(settings);
    case Command::Point: return PointOutput(settings, texts);
    case Command::Map: return MapOutput(settings, texts, invocation.MapSize, invocation.Design, warning);
    case Command::Electrics: return ElectricsOutput(settings);
    case Command::ElectricsPdf: return ElectricsPdfOutput(settings, texts, invocation.Design);
    case Command::Window:
    case Command::Help:
    case Command::Version: break;
    }
    return {};
}

} // namespace

ParsedCommandLine ParseCommandLine(const QStringList& arguments)
{
    // A fresh Parser per call, so each parse starts from nothing set.
    Parser parser;
    // Qt's own refusals, such as an unknown option or a missing value, end here before any check
    // of ours.
    if (!parser.Parse.parse(arguments)) return Refuse(OneLine(parser.Parse.errorText()));
    Invocation run;
    // Help wins over version, and either skips every other check: "--help --report" just shows the
    // help.
    if (parser.Parse.isSet(parser.Help)) run.Kind = Command::Help;
    else if (parser.Parse.isSet(parser.Version)) run.Kind = Command::Version;
    // Only Window remains here; it is the Kind that ReadCommand may then change.
    if (run.Kind != Command::Window) return {run, {}};
    if (const std::optional<QString> error = ReadInvocation(parser.Parse, parser.Known, run)) return Refuse(*error);
    return {run, {}};
}

bool RunsWithoutWindow(Command command)
{
    return command != Command::Window;
}

QStringList WindowlessCommandNames()
{
    // A temporary Options is enough: the names are copied out before it is destroyed.
    return CommandOptionNames(Options{});
}

QString NoDisplayAdvice()
{
    // Lists the commands from the same table, joined with "and" rather than "or".
    return FromUtf8(ProgramName)
         + QStringLiteral(" needs a graphical display for its window, and none was found. Run it on a desktop, or "
                          "under a virtual display by putting xvfb-run before the command that starts it. The "
                          "commands %1 need no display.")
               .arg(JoinedNames(WindowlessCommandNames(), QStringLiteral("and")));
}

QString HelpText()
{
    // Builds a Parser only to let Qt format the option list, then adds the examples and exit
    // codes.
    const Parser parser;
    return parser.Parse.helpText() + QStringLiteral(R"(
Examples:
  ferrano hall.ferrano                              open a design in the window
  ferrano --report classroom.ferrano -o report.rtf
  ferrano --grid-csv classroom.ferrano -o -         the grid to standard output
  ferrano --point classroom.ferrano --language Deutsch
  ferrano --map hall.ferrano -o map.png --size 800x600
  ferrano --electrics hall.ferrano                  the electrics as JSON on standard output
  ferrano --electrics-pdf hall.ferrano -o electrics.pdf

Exit codes: 0 done (--map also when the design's floor plan cannot be read:
the map is drawn without it, with a warning); 1 bad arguments, an unknown
language or a design that cannot be read; 2 the calculation stopped with a fault; 3 the output could
not be written (a file already there is left as it was).
)");
}

QString VersionText()
{
    return FromUtf8(ProgramName) + u' ' + FromUtf8(ProgramVersion);
}

CommandOutcome ProduceOutput(const Invocation& invocation, const CommandEnvironment& environment)
{
    // Checked before anything is read, so the design file is never opened for writing into.
    if (WouldOverwriteTheDesign(invocation))
        return Failure(
            ExitCode::BadInput,
            QStringLiteral("-o names the design %1 itself; it is not overwritten.").arg(Quoted(invocation.Design)));
    // Chosen before the design is loaded, so the design's errors can be worded in this language.
    const NamedLanguage language = ChooseNamedLanguage(environment.LanguageDirectory, invocation.Language,
                                                       environment.StoredLanguage);
    if (!language.Texts) return Failure(ExitCode::BadInput, language.Error);
    const LanguageTexts& texts = *language.Texts;
    const DesignReadResult read = LoadDesign(invocation.Design);
    if (!read.Settings) {
        // DesignErrorMessage can throw when the language's pattern does not fit the message, so
        // the fault is reported plainly instead.
        try {
            return Failure(ExitCode::BadInput,
                           FromUtf8(DesignErrorMessage(read.Error, invocation.Design, texts, CurrentNumberLocale())));
        } catch (const std::exception& error) {
            // The design is still what is wrong; the language's words for it
            // do not fit, so say it plainly with what does not fit.
            return Failure(ExitCode::BadInput,
                           QStringLiteral("%1 cannot be read; the language's message for it does not fit: %2")
                               .arg(Quoted(invocation.Design),
                                    FromUtf8(FailureMessage(error, texts, CurrentNumberLocale()))));
        }
    }
    try {
        // Texts is set here, so DeliverOutput later has the language to word a write failure.
        CommandOutcome outcome{ExitCode::Done, {}, {}, texts, {}};
        // MapOutput may fill Warning while still returning the picture.
        outcome.Output = CommandOutput(invocation, *read.Settings, texts, outcome.Warning);
        return outcome;
    } catch (const std::exception& error) {
        // The words the window's error box shows for the same fault.
        return Failure(ExitCode::CalculationFault, FromUtf8(FailureMessage(error, texts, CurrentNumberLocale())));
    }
}

CommandOutcome DeliverOutput(const QString& path, const QByteArray& bytes, const LanguageTexts& texts,
                             std::FILE* standardOutput)
{
    // An empty optional means the whole output was written.
    const std::optional<WriteFailure> failure = WriteOutput(path, bytes, standardOutput);
    if (!failure) return {};
    // Standard output has no file name to put in the language's message.
    if (path == QLatin1String(StandardOutputName))
        return Failure(ExitCode::CannotWrite, QStringLiteral("Cannot write to standard output."));
    try {
        return Failure(ExitCode::CannotWrite,
                       FromUtf8(SaveFailureMessage(texts.Errors.CannotSave, path, *failure, CurrentNumberLocale())));
    } catch (const std::exception& error) {
        return Failure(ExitCode::CannotWrite, FromUtf8(FailureMessage(error, texts, CurrentNumberLocale())));
    }
}

int RunWithoutWindow(const Invocation& invocation, const CommandEnvironment& environment, std::FILE* standardOutput,
                     std::FILE* standardError)
{
    // Help and Version never come here; main delivers them itself.
    CommandOutcome outcome = ProduceOutput(invocation, environment);
    // A warning does not change the result: the output is made all the same.
    if (!outcome.Warning.isEmpty())
        std::fputs((QStringLiteral("ferrano: ") + outcome.Warning + u'\n').toLocal8Bit().constData(), standardError);
    // Only a Done outcome is written; its result then replaces the outcome, so a failed write is
    // reported just like any other failure.
    if (outcome.Code == ExitCode::Done) {
        const QString path = invocation.Output.isEmpty() ? QString::fromLatin1(StandardOutputName) : invocation.Output;
        // Texts is present here, because ProduceOutput sets it on every Done outcome.
        outcome = DeliverOutput(path, outcome.Output, *outcome.Texts, standardOutput);
    }
    if (outcome.Code != ExitCode::Done)
        std::fputs((QStringLiteral("ferrano: ") + outcome.Diagnostic + u'\n').toLocal8Bit().constData(), standardError);
    // The ExitCode values are the numbers the process exits with, 0 to 3.
    return static_cast<int>(outcome.Code);
}

} // namespace ferrano
