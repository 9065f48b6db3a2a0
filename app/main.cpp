#include "app/CommandLine.h"
#include "core/ProductInfo.h"
#include "lang/LanguageScan.h"
#include "lang/TextConversion.h"
#include "lang/UserSettings.h"
#include "map/InterfaceFont.h"
#include "ui/CommonDialogs.h"
#include "ui/MainWindow.h"
#include "ui/Messages.h"
#include "ui/ProgramIcon.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Without a display the toolkit would stop with a message of its own; say
// plainly what is missing and how to run the program instead.
bool DisplayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

// The arguments are read before any application object exists: whether a
// window is wanted decides which one, and on which platform.
QStringList ArgumentList(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

std::filesystem::path ProgramDirectory()
{
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
}

// A command's standard error is for its one diagnostic line: the toolkit's
// notes on the platform (no XDG_RUNTIME_DIR on a server, say) would read as
// errors of the command. Its critical messages still go through.
void KeepToolkitNotesOffStandardError(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) Print(stderr, message + u'\n');
}

// A command that needs no window: help and version, or a report, a grid,
// a point or a map written by RunWithoutWindow.
int RunCommandLine(const ferrano::Invocation& run, char* programPath)
{
    // The application object sees only the program's path: the arguments
    // are the command line's, not the toolkit's.
    int argumentCount = 1;
    if (run.Kind == ferrano::Command::Help || run.Kind == ferrano::Command::Version) {
        const QCoreApplication application(argumentCount, &programPath);
        const QByteArray text =
            (run.Kind == ferrano::Command::Help ? ferrano::HelpText() : ferrano::VersionText() + u'\n').toLocal8Bit();
        // As for every command's output: a redirection that cannot take it is a failed write.
        // Before any language is chosen; standard output has no file name to word.
        const ferrano::CommandOutcome written = ferrano::DeliverOutput(QString::fromLatin1(ferrano::StandardOutputName),
                                                                       text, ferrano::LanguageTexts{}, stdout);
        if (written.Code != ferrano::ExitCode::Done)
            Print(stderr, QStringLiteral("ferrano: ") + written.Diagnostic + u'\n');
        return static_cast<int>(written.Code);
    }
    // Fonts and pictures need a platform, but no display: a server or a CI
    // job has none. A platform the user names is tried first, with
    // offscreen after it: a display platform named in a login profile but
    // without a display (ssh, cron) would otherwise abort the command.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!platform.contains("offscreen")) qputenv("QT_QPA_PLATFORM", platform + ";offscreen");
    qInstallMessageHandler(KeepToolkitNotesOffStandardError);
    const QGuiApplication application(argumentCount, &programPath);
    return ferrano::RunWithoutWindow(run, {ProgramDirectory(), ferrano::UserSettings::ForCurrentUser().Language()},
                                     stdout, stderr);
}

int RunWindow(const ferrano::Invocation& run, char* programPath)
{
    if (!DisplayAvailable()) {
        // Advice for wherever the program was started from: an installed
        // one, or a build in its source tree.
        Print(stderr, QStringLiteral("ferrano: ") + ferrano::NoDisplayAdvice() + u'\n');
        return 2;
    }
    int argumentCount = 1;
    QApplication application(argumentCount, &programPath);
    // Lets the desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(ferrano::FromUtf8(ferrano::ApplicationId));
    // Every window of the program shows the desktop's icon in its title bar.
    QApplication::setWindowIcon(ferrano::ProgramIcon());
    ferrano::UserSettings settings = ferrano::UserSettings::ForCurrentUser();
    if (!run.Language.isEmpty()) {
        // As if chosen from the Language menu, which remembers it too.
        const ferrano::NamedLanguage language = ferrano::ChooseNamedLanguage(ProgramDirectory(), run.Language,
                                                                             settings.Language());
        if (!language.Texts) {
            Print(stderr, QStringLiteral("ferrano: ") + language.Error + u'\n');
            return 1;
        }
        settings.WriteLanguage(language.Name);
    }
    // Every window, message and common dialog in the one interface font.
    QApplication::setFont(ferrano::InterfaceFont());
    ferrano::DialogMessages messages;
    ferrano::PlatformDialogs dialogs;
    ferrano::MainWindow mainWindow({&messages, ProgramDirectory(), std::move(settings),
                                    [] { return QDate::currentDate(); },
                                    [](const QUrl& address) { QDesktopServices::openUrl(address); }, &dialogs});
    if (mainWindow.StartupFailed()) return 1;
    mainWindow.show();
    // The recent list keeps whole paths, as the Open dialog gives them.
    if (!run.Design.isEmpty()) mainWindow.OpenDesign(QFileInfo(run.Design).absoluteFilePath());
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    const ferrano::ParsedCommandLine parsed = ferrano::ParseCommandLine(ArgumentList(argc, argv));
    if (!parsed.Run) {
        Print(stderr, QStringLiteral("ferrano: ") + parsed.Error + u'\n');
        return 1;
    }
    // A program started with no arguments at all still has a name.
    char fallbackName[] = "ferrano";
    char* programPath = argc > 0 && argv[0] ? argv[0] : fallbackName;
    if (ferrano::RunsWithoutWindow(parsed.Run->Kind)) return RunCommandLine(*parsed.Run, programPath);
    return RunWindow(*parsed.Run, programPath);
}
