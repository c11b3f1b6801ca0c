// Corvane: the TELVA-AB-RIO scanner configuration tool.

#include "CommandLine.h"
#include "CorvaneApp.h"
#include "CorvaneDoc.h"
#include "InfoOptions.h"
#include "MainFrame.h"
#include "Signals.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr ProgramInfo CorvaneInfo = {
    "Corvane", TELVA_VERSION,
    "Usage: Corvane [OPTIONS] [FILE]\n"
    "The TELVA-AB-RIO scanner configuration tool. It opens FILE, a project\n"
    "(.TelvaAbRioScan), as File > Open does, or starts with an empty, unnamed\n"
    "project.\n"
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
    // Qt has taken out its own options; what is left names the project.
    const CorvaneCommandLine commandLine =
        ReadCorvaneCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!commandLine.Error.empty()) {
        std::fprintf(stderr, "%s\n", commandLine.Error.c_str());
        return 2;
    }
    CMyCorvaneApp corvane;
    if (!corvane.StartUp()) {
        return 1;
    }
    // A project named on the command line (by a file manager, through the
    // desktop entry's %f) opens as File > Open opens it, its failures too.
    if (!commandLine.Project.empty()) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(commandLine.Project));
        corvane.Doc()->OpenFile(QFileInfo(path).absoluteFilePath(), false);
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
