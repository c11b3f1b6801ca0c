// Tessick: started with the adapter's IP address, shows its diagnostic
// counters, rack status and block-transfer activity once per second.

#include "CTessickApp.h"
#include "InfoOptions.h"
#include "QtPrompter.h"
#include "Signals.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

constexpr ProgramInfo TessickInfo = {
    "Tessick", TELVA_VERSION,
    "Usage: Tessick ADDRESS\n"
    "The TELVA-AB-RIO adapter diagnostic monitor: shows the diagnostic counters,\n"
    "rack status and block-transfer activity of the module at ADDRESS (an IPv4\n"
    "address such as 192.168.1.21), which runs adapter firmware.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are taken too.\n"};

} // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so that they work without a display; any
    // other command line is the module's address.
    if (AnswerInfoOption(argc, argv, TessickInfo)) {
        return 0;
    }
    // A module that drops the connection must show up as a send error, not
    // end the program by signal.
    IgnoreBrokenPipe();
    // Past a file-size limit the log ends like on a full disk; monitoring goes on.
    IgnoreFileSizeLimit();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TelvaAbRioTessick"));
    // Names the installed desktop entry, whose icon the desktop then shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.brenmoor.Tessick"));
    // Qt has taken out its own options; what is left after the program name
    // is the module address.
    std::string commandLine = CommandLineText(argc, argv);

    QtPrompter prompter;
    SystemClock clock;
    CTessickApp tessick(prompter, clock);
    if (!tessick.Start(commandLine)) {
        tessick.Exit();
        return 1;
    }
    // An unattended run (and the idle measurement) logs from the start.
    if (qEnvironmentVariableIsSet("TESSICK_LOG_CSV")) {
        tessick.MainFrame()->StartLogging(qEnvironmentVariable("TESSICK_LOG_CSV"));
    }
    // An installation check starts the program offscreen, where nobody can
    // close it: with TELVA_QUIT_AFTER_START set, the window's title goes to
    // standard output once the window is up, and the window closes as if
    // the user had closed it, so that the whole shut-down runs.
    if (qEnvironmentVariableIsSet("TELVA_QUIT_AFTER_START")) {
        CMainFrame* frame = tessick.MainFrame();
        QTimer::singleShot(0, frame, [frame] {
            std::printf("%s\n", frame->windowTitle().toUtf8().constData());
            std::fflush(stdout);
            frame->close();
        });
    }
    int result = QApplication::exec();
    tessick.Exit();
    return result;
}
