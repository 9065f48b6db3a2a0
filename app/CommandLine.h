#pragma once

// The program's command line: what it asks for, and the commands that run
// without a window. Those need no display and no widget: they read a
// design, compute it through the same code as the window's commands and
// write the result to a file or to standard output.

#include "files/Output.h"
#include "lang/TextTables.h"
#include "map/MapExport.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace ferrano {

// How the program ends; scripts rely on these numbers.
enum class ExitCode : int {
    Done = 0,
    BadInput = 1,         // bad arguments, an unknown language or a design the reader refuses
    CalculationFault = 2, // a fault of the calculation, or a language pattern that does not fit
    CannotWrite = 3,      // the output could not be written; a file already there is as it was
};

enum class Command {
    Window,       // the main window, with a design opened or not
    Help,         // --help
    Version,      // --version
    Report,       // --report: the field report as RTF
    GridCsv,      // --grid-csv: the grid as comma-separated values
    Point,        // --point: the field at the measure point as text
    Map,          // --map: the field map as a PNG
    Electrics,    // --electrics: every figure of the loops' electrics as JSON
    ElectricsPdf, // --electrics-pdf: the loops' electrics as a PDF page
};

struct Invocation {
    Command Kind = Command::Window;
    QString Design;   // the design to compute or open; empty: none
    QString Output;   // -o: a path or StandardOutputName; empty when not given
    QString Language; // --language; empty: the choice stored at the last start
    QSize MapSize = DefaultExportSize;
};

struct ParsedCommandLine {
    std::optional<Invocation> Run; // none: Error, one line, says what is wrong
    QString Error;
};

// arguments as the program received them, its own path first. Never
// throws; every refusal is one line in Error.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);

// The commands that create no window and need no display.
bool RunsWithoutWindow(Command command);

// Those commands as a user types them ("--report"), in the order --help
// lists them: taken from the table the command line is read by.
QStringList WindowlessCommandNames();

// The one line said when the window is asked for and no display is there:
// what is missing, how to run the program instead, and every command that
// runs without one.
QString NoDisplayAdvice();

// What --help and --version print. HelpText needs the application object.
QString HelpText();
QString VersionText();

// Where a command's bytes go and what went wrong.
struct CommandOutcome {
    ExitCode Code = ExitCode::Done;
    QByteArray Output;                  // what the command produced, when Done
    QString Diagnostic;                 // one line for standard error otherwise
    std::optional<LanguageTexts> Texts; // the language the command speaks, once chosen
    // One line for standard error when Done all the same: what the output
    // had to leave out (a floor plan that cannot be read).
    QString Warning;
};

struct CommandEnvironment {
    std::filesystem::path LanguageDirectory; // where the *.lng files lie
    std::string StoredLanguage;              // the language applied last
};

// Runs a command without a window up to its output: the bytes, or the exit
// code with its message. Needs a QGuiApplication.
CommandOutcome ProduceOutput(const Invocation& invocation, const CommandEnvironment& environment);

// Writes bytes to path (WriteOutput). Done, or CannotWrite with its
// message in the words of texts.
CommandOutcome DeliverOutput(const QString& path, const QByteArray& bytes, const LanguageTexts& texts,
                             std::FILE* standardOutput);

// Both of the above, the diagnostic on standardError; returns the exit code.
int RunWithoutWindow(const Invocation& invocation, const CommandEnvironment& environment, std::FILE* standardOutput,
                     std::FILE* standardError);

} // namespace ferrano
