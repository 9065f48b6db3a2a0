#include "ui/CommonDialogs.h"
#include "ui/MainUnit.h"
#include "ui/Messages.h"
#include "ui/WindowFont.h"

#include <QApplication>
#include <QDesktopServices>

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

} // namespace

int main(int argc, char* argv[])
{
    if (!DisplayAvailable()) {
        std::fputs("Ferrano calculation needs a graphical display; none was found. Run it on a desktop, "
                   "or under a virtual display: xvfb-run ./run.sh\n",
                   stderr);
        return 2;
    }
    QApplication application(argc, argv);
    // Every window, message and common dialog in the one interface font.
    QApplication::setFont(ferrano::InterfaceFont());
    ferrano::DialogMessages messages;
    ferrano::PlatformDialogs dialogs;
    ferrano::TMainForm mainForm({&messages,
                                 std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()),
                                 ferrano::StoredChoice::ForCurrentUser(), [] { return QDate::currentDate(); },
                                 [](const QUrl& address) { QDesktopServices::openUrl(address); }, &dialogs});
    if (mainForm.StartupFailed()) return 1;
    mainForm.show();
    return application.exec();
}
