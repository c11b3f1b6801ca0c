// Corvane's start as its main() makes it and, with a project file named,
// that project opened as File > Open opens it; once the window with the tree
// is painted it closes as if the user had closed it, so that the whole
// shut-down runs too. Run without a file it is the floor: the empty window.
//   corvane-start [PROJECT]
// Settings are the user's: run it with a settings folder of its own
// (XDG_CONFIG_HOME). Exit status 0, or 1 when the project did not open.

#include "CorvaneApp.h"
#include "CorvaneDoc.h"
#include "MainFrame.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    const QString project = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName("Corvane");
    QApplication::setOrganizationName(OrganisationName);
    CMyCorvaneApp corvane;
    if (!corvane.StartUp()) {
        return 1;
    }
    int status = 0;
    CMainFrame* frame = corvane.Frame();
    QTimer::singleShot(0, frame, [&] {
        if (!project.isEmpty() && !corvane.Doc()->OpenDocument(project)) {
            status = 1;
        }
        frame->repaint();
        frame->close();
    });
    application.exec();
    return status;
}
