// Corvane: the TELVA-AB-RIO scanner configuration tool.

#include "CorvaneApp.h"
#include "InfoOptions.h"
#include "MainFrame.h"
#include "Signals.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

constexpr ProgramInfo CorvaneInfo = {
    "Corvane", TELVA_VERSION,
    "Usage: Corvane [OPTIONS]\n"
    "The TELVA-AB-RIO scanner configuration tool. It starts with an empty,\n"
    "unnamed project; File > Open opens one.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are taken too.\n"};

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a save fails like a full disk.
    IgnoreFileSizeLimit();
    // Answered before Qt starts, so that they work without a display.
    if (AnswerInfoOption(argc, argv, CorvaneInfo)) {
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("Corvane");
    QApplication::setOrganizationName(OrganisationName);
    // Names the installed desktop entry, whose icon the desktop then shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.brenmoor.Corvane"));
    // The command line is not read: Corvane always starts with an empty, unnamed project.
    CMyCorvaneApp corvane;
    if (!corvane.StartUp()) {
        return 1;
    }
    // An installation check starts the program offscreen, where nobody can
    // close it: with TELVA_QUIT_AFTER_START set, the window's title goes to
    // standard output once the window is up, and the window closes as if
    // the user had closed it, so that the whole shut-down runs.
    if (qEnvironmentVariableIsSet("TELVA_QUIT_AFTER_START")) {
        CMainFrame* frame = corvane.Frame();
        QTimer::singleShot(0, frame, [frame] {
            std::printf("%s\n", frame->windowTitle().toUtf8().constData());
            std::fflush(stdout);
            frame->close();
        });
    }
    return application.exec();
}
