// Tessick: started with the adapter's IP address, shows its diagnostic
// counters, rack status and block-transfer activity once per second.

#include "CTessickApp.h"
#include "QtPrompter.h"

#include <QApplication>

#include <csignal>

int main(int argc, char** argv) {
    // A module that drops the connection must show up as a send error, not
    // end the program by signal.
    std::signal(SIGPIPE, SIG_IGN);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TelvaAbRioTessick"));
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
    int result = QApplication::exec();
    tessick.Exit();
    return result;
}
